/*
 * Takes a rewarded advert from load to show and passes the results on as events. LoadAd and Show
 * first ask AdNetwork::Reach for the services and do nothing without them. loaded_ and shown_ hold
 * the state between calls: a load sets the first and clears the second, and Show uses that load
 * up.
 */
#include "engine/sdk/ads/RewardedAd.h"

#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"

namespace engine::sdk {

std::shared_ptr<RewardedAd> RewardedAd::Create(Services& services, std::string adUnitId) {
    return std::make_shared<RewardedAd>(services.weak_from_this(), std::move(adUnitId));
}

void RewardedAd::LoadAd(const AdRequest& request) {
    const std::shared_ptr<Services> services = AdNetwork::Reach(services_, "RewardedAd", adUnitId_);
    if (!services) return;
    AdNetwork::LoadAdvert(
        *services, weak_from_this(), identity(), request, [](const RewardedAd&) { return true; },
        [](RewardedAd& ad) {
            ad.loaded_ = true;
            ad.shown_ = false;
        });
}

bool RewardedAd::IsLoaded() const {
    return loaded_ && !shown_;
}

void RewardedAd::Show() {
    const std::shared_ptr<Services> services = AdNetwork::Reach(services_, "RewardedAd", adUnitId_);
    if (!services) return;
    Services& s = *services;
    // The callbacks hold only this weak pointer, so a showing in progress does not keep the advert
    // alive.
    const std::weak_ptr<RewardedAd> weak = weak_from_this();
    if (!IsLoaded()) {
        AdNetwork::Raise(s, weak, &RewardedAd::OnAdFailedToShow, "failed_to_show",
                         AdError{"the advert is not loaded"});
        return;
    }
    if (AdNetwork::FullScreenShowing(s)) {
        AdNetwork::Raise(s, weak, &RewardedAd::OnAdFailedToShow, "failed_to_show",
                         AdError{"another advert is showing"});
        return;
    }
    // Set before anything is raised, so a second Show without a new load ends in OnAdFailedToShow.
    shown_ = true;
    AdNetwork::Trace(s, identity(), "show");
    AdNetwork::Raise(s, weak, &RewardedAd::OnAdOpening, "opening");
    AdNetwork::ShowFullScreen(
        s, AdFormat::Rewarded, kCountdownSeconds,
        [&s, weak] {
            AdNetwork::Raise(s, weak, &RewardedAd::OnUserEarnedReward, "user_earned_reward", Reward{});
        },
        [&s, weak] { AdNetwork::Raise(s, weak, &RewardedAd::OnAdClosed, "closed"); });
}

}  // namespace engine::sdk
