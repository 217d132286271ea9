/*
 * Takes an advert through loading, one showing and destruction. A successful answer sets loaded_,
 * Show spends it, and Destroy clears it for good. Network callbacks hold the advert weakly, so a
 * pending load or an open screen does not keep it alive.
 */
#include "engine/sdk/ads/InterstitialAd.h"

#include "engine/platform/Log.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"

namespace engine::sdk {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(Services& services, std::string adUnitId) {
    return std::make_shared<InterstitialAd>(services.weak_from_this(), std::move(adUnitId));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        Log::Warning("InterstitialAd: LoadAd on a destroyed advert ({})", adUnitId_);
        return;
    }
    const std::shared_ptr<Services> services = AdNetwork::Reach(services_, "InterstitialAd", adUnitId_);
    if (!services) return;
    // An answer that arrives after Destroy is dropped without an event.
    AdNetwork::LoadAdvert(
        *services, weak_from_this(), identity(), request,
        [](const InterstitialAd& ad) { return !ad.destroyed_; },
        [](InterstitialAd& ad) { ad.loaded_ = true; });
}

void InterstitialAd::Show() {
    if (!IsLoaded()) {
        Log::Warning("InterstitialAd: Show before the advert loaded ({})", adUnitId_);
        return;
    }
    const std::shared_ptr<Services> services = AdNetwork::Reach(services_, "InterstitialAd", adUnitId_);
    if (!services) return;
    Services& s = *services;
    // Tested before loaded_ is cleared, so a refused Show keeps the advert ready for another try.
    if (AdNetwork::FullScreenShowing(s)) {
        Log::Warning("InterstitialAd: another advert is showing ({})", adUnitId_);
        return;
    }
    loaded_ = false;
    AdNetwork::Trace(s, identity(), "show");
    const std::weak_ptr<InterstitialAd> weak = weak_from_this();
    AdNetwork::Raise(s, weak, &InterstitialAd::OnAdOpening, "opening");
    // No countdown callback is needed, as nothing is earned here.
    AdNetwork::ShowFullScreen(s, AdFormat::Interstitial, kCountdownSeconds, nullptr, [&s, weak] {
        AdNetwork::Raise(s, weak, &InterstitialAd::OnAdClosed, "closed");
    });
}

void InterstitialAd::Destroy() {
    if (destroyed_) return;
    if (const std::shared_ptr<Services> services = services_.lock())
        AdNetwork::Trace(*services, identity(), "destroy");
    // A showing already on screen carries on, and OnAdClosed is still raised if the object lives.
    destroyed_ = true;
    loaded_ = false;
}

}  // namespace engine::sdk
