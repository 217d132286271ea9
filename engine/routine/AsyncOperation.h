#pragma once
#include <atomic>

namespace engine {

// Progress of work done in the background (a scene load, an SDK call). Written by
// the worker or the engine, read on the main thread; awaitable in a Routine.
class AsyncOperation {
public:
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    float progress() const { return progress_.load(std::memory_order_acquire); }
    // A held-back scene load stops at progress 0.9 until this is set.
    bool allowSceneActivation() const { return allow_.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) { allow_.store(allow, std::memory_order_release); }

    void SetProgress(float p) { progress_.store(p, std::memory_order_release); }
    void MarkDone() {
        progress_.store(1.0f, std::memory_order_release);
        done_.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> allow_{true};
    std::atomic<float> progress_{0.0f};
};

}  // namespace engine
