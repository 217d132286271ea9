#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/Event.h"
#include "engine/sdk/ads/AdTypes.h"

namespace engine::sdk {

class Services;

// A full-screen advert shown between screens; one load serves one showing. Main thread;
// events arrive there in a frame after what raised them.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static constexpr float kCountdownSeconds = 3;

    // An advert of the engine that `services` belong to.
    static std::shared_ptr<InterstitialAd> Create(Services& services, std::string adUnitId);

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Shows a loaded advert over the screen; otherwise logs and does nothing.
    void Show();
    // Frees the advert; it can no longer load or show.
    void Destroy();

    // Tags the trace of this advert with the app's slot for it.
    void SetSlot(int slot) { slot_ = slot; }
    AdIdentity identity() const { return {AdFormat::Interstitial, adUnitId_, slot_}; }
    const std::string& adUnitId() const { return adUnitId_; }

    // Use Create: events are delivered through shared ownership.
    InterstitialAd(std::weak_ptr<Services> services, std::string adUnitId)
        : services_(std::move(services)), adUnitId_(std::move(adUnitId)) {}

private:
    std::weak_ptr<Services> services_;
    std::string adUnitId_;
    std::optional<int> slot_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace engine::sdk
