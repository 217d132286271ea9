#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Handlers bound in a scene that code raises (a button's click, a first-start event).
class Hook {
public:
    void Add(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    bool HasHandlers() const { return !handlers_.empty(); }
    // Calls every handler in the order they were bound. A handler may rebind the hook.
    void Invoke() const {
        const auto handlers = handlers_;
        for (const auto& h : handlers) h();
    }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace engine
