#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::sdk {

// An SDK event: subscribers stay attached to the object that raises it. Raised on the
// main thread (the stand-ins hand their worker results over through the main-thread queue).
template <class... Args>
class Event {
public:
    void Add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    std::size_t Count() const { return handlers_.size(); }
    void Raise(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers) h(args...);
    }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

}  // namespace engine::sdk
