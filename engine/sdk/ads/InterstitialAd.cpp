#include "engine/sdk/ads/InterstitialAd.h"

#include "engine/platform/Log.h"
#include "engine/sdk/ads/AdNetwork.h"

namespace engine::sdk {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::make_shared<InterstitialAd>(std::move(adUnitId));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        Log::Warning("InterstitialAd: LoadAd on a destroyed advert ({})", adUnitId_);
        return;
    }
    AdNetwork::LoadAdvert(
        weak_from_this(), identity(), request, [](const InterstitialAd& ad) { return !ad.destroyed_; },
        [](InterstitialAd& ad) { ad.loaded_ = true; });
}

void InterstitialAd::Show() {
    if (!IsLoaded()) {
        Log::Warning("InterstitialAd: Show before the advert loaded ({})", adUnitId_);
        return;
    }
    if (AdNetwork::FullScreenShowing()) {
        Log::Warning("InterstitialAd: another advert is showing ({})", adUnitId_);
        return;
    }
    loaded_ = false;
    AdNetwork::Trace(identity(), "show");
    const std::weak_ptr<InterstitialAd> weak = weak_from_this();
    AdNetwork::Raise(weak, &InterstitialAd::OnAdOpening, "opening");
    AdNetwork::ShowFullScreen(AdFormat::Interstitial, kCountdownSeconds, nullptr,
                              [weak] { AdNetwork::Raise(weak, &InterstitialAd::OnAdClosed, "closed"); });
}

void InterstitialAd::Destroy() {
    if (destroyed_) return;
    AdNetwork::Trace(identity(), "destroy");
    destroyed_ = true;
    loaded_ = false;
}

}  // namespace engine::sdk
