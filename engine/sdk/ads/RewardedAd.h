#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/Event.h"
#include "engine/sdk/ads/AdTypes.h"

namespace engine::sdk {

class Services;

// A full-screen advert that can pay a reward. For one showing, OnUserEarnedReward
// (when earned) reaches subscribers before OnAdClosed. Events arrive on the main thread.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    // How long the advert plays before the reward is earned (unscaled seconds).
    static constexpr float kCountdownSeconds = 5;

    // An advert of the engine that `services` belong to.
    static std::shared_ptr<RewardedAd> Create(Services& services, std::string adUnitId);

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<AdError> OnAdFailedToShow;
    Event<Reward> OnUserEarnedReward;
    Event<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    // Loaded and not yet shown: one load serves one showing.
    bool IsLoaded() const;
    // Shows the advert over the screen; an advert that is not loaded, or another advert
    // showing, raises OnAdFailedToShow instead.
    void Show();
    const std::string& adUnitId() const { return adUnitId_; }

    // Tags the trace of this advert with the app's slot for it.
    void SetSlot(int slot) { slot_ = slot; }
    AdIdentity identity() const { return {AdFormat::Rewarded, adUnitId_, slot_}; }

    // Use Create: events are delivered through shared ownership.
    RewardedAd(std::weak_ptr<Services> services, std::string adUnitId)
        : services_(std::move(services)), adUnitId_(std::move(adUnitId)) {}

private:
    std::weak_ptr<Services> services_;
    std::string adUnitId_;
    std::optional<int> slot_;
    bool loaded_ = false;
    bool shown_ = false;
};

}  // namespace engine::sdk
