/*
 * Holds the logical side of a banner and turns its calls into network requests, trace entries and
 * flags that the on-screen view reads. Loading and showing are independent: each sets its own
 * flag, in either order. A non-null state_ means the banner is alive; LoadAd, Show, Hide and
 * Destroy all test it first.
 */
#include "engine/sdk/ads/BannerView.h"

#include "engine/platform/Log.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/sdk/ads/BannerAdView.h"

namespace engine::sdk {

BannerView::BannerView(std::weak_ptr<Services> services, std::string adUnitId, AdSize size,
                       std::optional<AdPosition> position, int x, int y)
    : services_(std::move(services)),
      adUnitId_(std::move(adUnitId)),
      state_(std::make_shared<BannerState>()) {
    state_->size = size;
    state_->position = position;
    state_->x = x;
    state_->y = y;
}

std::shared_ptr<BannerView> BannerView::Create(Services& services, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    return Made(
        std::make_shared<BannerView>(services.weak_from_this(), std::move(adUnitId), size, position, 0, 0));
}

std::shared_ptr<BannerView> BannerView::Create(Services& services, std::string adUnitId, AdSize size, int x,
                                               int y) {
    return Made(std::make_shared<BannerView>(services.weak_from_this(), std::move(adUnitId), size,
                                             std::nullopt, x, y));
}

// The click handler is attached after construction, since a weak pointer to the banner needs a
// shared owner to exist. It must stay weak: the banner owns the state and the state owns the
// handler, so a strong capture would keep all three alive forever.
std::shared_ptr<BannerView> BannerView::Made(std::shared_ptr<BannerView> banner) {
    // A click opens the advert's page and comes back: the three events of a visit, in order.
    banner->state_->onClicked = [weak = std::weak_ptr<BannerView>(banner)] {
        const std::shared_ptr<BannerView> live = weak.lock();
        const std::shared_ptr<Services> services = live ? live->services_.lock() : nullptr;
        if (!services) return;
        AdNetwork::Raise(*services, weak, &BannerView::OnAdOpening, "opening");
        AdNetwork::Raise(*services, weak, &BannerView::OnAdLeavingApplication, "leaving_application");
        AdNetwork::Raise(*services, weak, &BannerView::OnAdClosed, "closed");
    };
    return banner;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!state_) {
        Log::Warning("BannerView: LoadAd on a destroyed banner ({})", adUnitId_);
        return;
    }
    const std::shared_ptr<Services> services = AdNetwork::Reach(services_, "BannerView", adUnitId_);
    if (!services) return;
    // The first lambda is checked when the answer arrives, so a Destroy made in between discards
    // it without an event. A failed reload leaves loaded as it was, and an advert loaded earlier
    // stays visible.
    AdNetwork::LoadAdvert(
        *services, weak_from_this(), identity(), request,
        [](const BannerView& banner) { return banner.state_ != nullptr; },
        [](BannerView& banner) { banner.state_->loaded = true; });
}

void BannerView::Show() {
    if (!state_) return;
    const std::shared_ptr<Services> services = AdNetwork::Reach(services_, "BannerView", adUnitId_);
    if (!services) return;
    AdNetwork::Trace(*services, identity(), "show");
    state_->shown = true;
    // Hide leaves the view in place, so showing again reuses it instead of stacking a second one.
    if (!state_->hasView) BannerAdView::Open(services->engine(), state_);
}

void BannerView::Hide() {
    if (!state_) return;
    // A plain lock, not Reach: with the engine gone the trace is skipped without a log entry, and
    // the flag still changes.
    if (const std::shared_ptr<Services> services = services_.lock())
        AdNetwork::Trace(*services, identity(), "hide");
    state_->shown = false;
}

void BannerView::Destroy() {
    if (!state_) return;
    if (const std::shared_ptr<Services> services = services_.lock())
        AdNetwork::Trace(*services, identity(), "destroy");
    // The view holds the state weakly and removes itself at its next Update.
    state_.reset();
}

}  // namespace engine::sdk
