#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/sdk/Subscription.h"

namespace engine::sdk {

// An event of an engine's service (deep links, messaging): subscribers may be added on any
// thread and stay attached while they hold their subscription. The service that owns it may
// be told of each new subscriber (to hand it what arrived before anyone listened).
template <class... Args>
class ServiceEvent {
public:
    // Any thread. The handler is removed when the returned subscription goes.
    [[nodiscard]] Subscription Add(std::function<void(Args...)> handler) {
        std::uint64_t id;
        std::function<void()> notify;
        {
            std::lock_guard lock(core_->mutex);
            id = ++core_->lastId;
            core_->handlers.emplace_back(id, std::move(handler));
            notify = core_->onSubscribe;
        }
        if (notify) notify();
        return Subscription([weak = std::weak_ptr<Core>(core_), id] {
            if (const std::shared_ptr<Core> core = weak.lock()) core->Remove(id);
        });
    }
    // Any thread; handlers run on the calling thread, in the order they were added.
    void Raise(Args... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(core_->mutex);
            handlers = core_->handlers;
        }
        for (const auto& [id, h] : handlers) h(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(core_->mutex);
        return core_->handlers.size();
    }
    // For the owning service: called after every Add, outside the lock.
    void SetOnSubscribe(std::function<void()> notify) {
        std::lock_guard lock(core_->mutex);
        core_->onSubscribe = std::move(notify);
    }

private:
    using Handler = std::pair<std::uint64_t, std::function<void(Args...)>>;
    // Shared with the subscriptions, which may outlive the event.
    struct Core {
        std::mutex mutex;
        std::vector<Handler> handlers;
        std::uint64_t lastId = 0;
        std::function<void()> onSubscribe;

        void Remove(std::uint64_t id) {
            std::function<void(Args...)> removed;
            std::lock_guard lock(mutex);
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                if (it->first != id) continue;
                removed = std::move(it->second);
                handlers.erase(it);
                break;
            }
        }
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace engine::sdk
