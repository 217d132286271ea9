/*
 * Supplies coroutine frames from a per-thread pool and turns each co_await into a record in the
 * promise. The await_transform overloads only note what is awaited and suspend; RoutineScheduler
 * reads that record and decides when to resume. The promise's clock must be set before the first
 * step, since Mark reads it.
 */
#include "engine/routine/Routine.h"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Frames are kept by size class (64 bytes each) up to kPooledBytes; bigger ones use the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kPooledBytes = 4096;

struct FramePool {
    std::array<std::vector<void*>, kPooledBytes / kClassBytes> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* frame : list) ::operator delete(frame);
    }
};
thread_local FramePool framePool;

// Sizes 1 to 64 give 0, 65 gives 1 and 4096 gives 63. Size 0 would wrap around, so callers rule it
// out first.
std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes - 1;
}

void Mark(Routine::promise_type& p, Routine::Wait wait) {
    p.wait = wait;
    p.setInFrame = p.clock->frame;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > kPooledBytes) return ::operator new(size);
    auto& list = framePool.free[ClassOf(size)];
    // Allocates the whole class size, 128 bytes for a request of 100, so the frame can later serve
    // any size of its class.
    if (list.empty()) return ::operator new((ClassOf(size) + 1) * kClassBytes);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (size == 0 || size > kPooledBytes) {
        ::operator delete(frame);
        return;
    }
    auto& list = framePool.free[ClassOf(size)];
    // Growing the list can throw and this operator is noexcept, so the frame then goes back to the
    // heap.
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("a routine threw an exception; the game cannot go on safely");
    std::abort();
}

Routine::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    Mark(*this, Wait::Seconds);
    until = clock->scaledTotal + static_cast<double>(w.seconds);
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
    Mark(*this, Wait::Frame);
    return {};
}

// The promise now owns the nested frame, which has not started yet; the scheduler steps it as the
// new leaf.
Routine::Suspend Routine::promise_type::await_transform(Routine&& nested) {
    Mark(*this, Wait::Child);
    child = nested.Release();
    if (child) child.promise().clock = clock;
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(TweenHandle t) {
    Mark(*this, Wait::Tween);
    tween = t;
    t.MarkAwaited();
    return {};
}

// RoutineScheduler::Ready counts a null operation as finished, so the routine goes straight on.
Routine::Suspend Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    Mark(*this, Wait::Async);
    async = std::move(op);
    return {};
}

}  // namespace engine
