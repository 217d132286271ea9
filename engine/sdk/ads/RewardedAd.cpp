#include "engine/sdk/ads/RewardedAd.h"

#include "engine/sdk/ads/AdNetwork.h"

namespace engine::sdk {

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    return std::make_shared<RewardedAd>(std::move(adUnitId));
}

void RewardedAd::LoadAd(const AdRequest& request) {
    AdNetwork::LoadAdvert(
        weak_from_this(), identity(), request, [](const RewardedAd&) { return true; },
        [](RewardedAd& ad) {
            ad.loaded_ = true;
            ad.shown_ = false;
        });
}

bool RewardedAd::IsLoaded() const {
    return loaded_ && !shown_;
}

void RewardedAd::Show() {
    const std::weak_ptr<RewardedAd> weak = weak_from_this();
    if (!IsLoaded()) {
        AdNetwork::Raise(weak, &RewardedAd::OnAdFailedToShow, "failed_to_show",
                         AdError{"the advert is not loaded"});
        return;
    }
    if (AdNetwork::FullScreenShowing()) {
        AdNetwork::Raise(weak, &RewardedAd::OnAdFailedToShow, "failed_to_show",
                         AdError{"another advert is showing"});
        return;
    }
    shown_ = true;
    AdNetwork::Trace(identity(), "show");
    AdNetwork::Raise(weak, &RewardedAd::OnAdOpening, "opening");
    AdNetwork::ShowFullScreen(
        AdFormat::Rewarded, kCountdownSeconds,
        [weak] { AdNetwork::Raise(weak, &RewardedAd::OnUserEarnedReward, "user_earned_reward", Reward{}); },
        [weak] { AdNetwork::Raise(weak, &RewardedAd::OnAdClosed, "closed"); });
}

}  // namespace engine::sdk
