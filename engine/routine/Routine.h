#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/routine/AsyncOperation.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Time;

// Awaitables a Routine accepts, and nothing else (a compile error names the rest).
struct WaitSeconds {  // seconds of scaled game time; shorter than a frame lasts until the next frame
    float seconds;
};
struct NextFrame {};  // resumes in the next frame

// A timed routine: a lazily started, move-only C++20 coroutine owned by a component's
// runner. Awaiting another Routine runs it to its end before going on.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Seconds, Frame, Child, Tween, Async };

    struct Suspend {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // The clock of the engine that runs this routine, set by its runner before the first step.
        const Time* clock = nullptr;
        Wait wait = Wait::None;
        double until = 0;
        std::uint64_t setInFrame = 0;
        TweenHandle tween;
        std::shared_ptr<AsyncOperation> async;
        Handle child;

        // Frames come from a per-thread pool: a routine that restarts itself every few frames
        // (a flip-book) allocates nothing once the pool holds a frame of its size.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }

        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(Routine&& child);
        Suspend await_transform(TweenHandle tween);
        Suspend await_transform(std::shared_ptr<AsyncOperation> op);
        template <class T>
        Suspend await_transform(T&&) {
            static_assert(
                sizeof(T) == 0,
                "a Routine can await only WaitSeconds, NextFrame, Routine, TweenHandle or an AsyncOperation");
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    // Gives up ownership (the runner keeps the frame from here on).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace engine
