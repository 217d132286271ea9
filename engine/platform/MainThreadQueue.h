#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed over from other threads (SDK callbacks, loaders), run at the start of a frame.
class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    // Main thread: runs what was posted before this call, in order.
    void Drain() {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            running_.swap(pending_);
        }
        for (auto& work : running_) work();
        running_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_, running_;
};

}  // namespace engine
