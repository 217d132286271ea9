#pragma once
#include <memory>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/App.h"
#include "engine/sdk/Dispatch.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/Messaging.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/sdk/ads/MobileAds.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

// One engine's phone-SDK stand-ins: their state, their worker thread and their way back to
// the main thread. The engine owns it; the SDK classes' static calls take it as their first
// argument (the game passes `engine().sdk()`).
class Services : public std::enable_shared_from_this<Services> {
    // First, so that the services below can post through it from their first moment.
    Engine& engine_;
    std::shared_ptr<Dispatch> dispatch_;

public:
    // Made on the engine's thread, which is then the SDK's main thread.
    explicit Services(Engine& engine);
    // Joins the worker before any service it may be using goes.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Main thread only: the worker never touches the engine.
    Engine& engine() const { return engine_; }
    const std::shared_ptr<Dispatch>& dispatch() const { return dispatch_; }

    // Engine::Frame, before the frame's clock moves: the work posted in the last frame is
    // finished and what it handed back is made or queued; adverts due by the last frame's
    // time are queued for delivery in this one.
    void Settle();

    // Each service's state, for the service's own static calls.
    AdNetwork ads{*this};
    MobileAds mobileAds;
    Analytics analytics{*this};
    RemoteConfig remoteConfig{*this};
    DynamicLinks links{*this};
    Messaging messaging{*this};
    App app;
};

}  // namespace engine::sdk
