#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::sdk {

// An event of a process-wide service (deep links, messaging): subscribers may be added on
// any thread and stay attached for the life of the process. The service that owns it may
// be told of each new subscriber (to hand it what arrived before anyone listened).
template <class... Args>
class ServiceEvent {
public:
    // Any thread.
    void Add(std::function<void(Args...)> handler) {
        std::function<void()> notify;
        {
            std::lock_guard lock(mutex_);
            handlers_.push_back(std::move(handler));
            notify = onSubscribe_;
        }
        if (notify) notify();
    }
    // Any thread; handlers run on the calling thread, in the order they were added.
    void Raise(Args... args) const {
        std::vector<std::function<void(Args...)>> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const auto& h : handlers) h(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    // For the owning service: called after every Add, outside the lock.
    void SetOnSubscribe(std::function<void()> notify) {
        std::lock_guard lock(mutex_);
        onSubscribe_ = std::move(notify);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void(Args...)>> handlers_;
    std::function<void()> onSubscribe_;
};

}  // namespace engine::sdk
