#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/Event.h"
#include "engine/sdk/ads/AdTypes.h"
#include "engine/sdk/ads/BannerState.h"

namespace engine::sdk {

class Services;

// A banner advert at one of the screen's anchors or at a point. It is drawn while shown and
// loaded; Show before the load completes draws it once it has. Main thread; events arrive
// there in a frame after what raised them.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // A banner of the engine that `services` belong to.
    static std::shared_ptr<BannerView> Create(Services& services, std::string adUnitId, AdSize size,
                                              AdPosition position);
    // The banner's top-left corner at (x, y) density-independent units from the screen's top-left.
    static std::shared_ptr<BannerView> Create(Services& services, std::string adUnitId, AdSize size, int x,
                                              int y);

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the banner off the screen for good; later calls do nothing.
    void Destroy();

    // Tags the trace of this banner with the app's slot for it.
    void SetSlot(int slot) { slot_ = slot; }
    AdIdentity identity() const { return {AdFormat::Banner, adUnitId_, slot_}; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool IsLoaded() const { return state_ && state_->loaded; }

    // Use Create: events are delivered through shared ownership.
    BannerView(std::weak_ptr<Services> services, std::string adUnitId, AdSize size,
               std::optional<AdPosition> position, int x, int y);

private:
    static std::shared_ptr<BannerView> Made(std::shared_ptr<BannerView> banner);

    std::weak_ptr<Services> services_;
    std::string adUnitId_;
    std::optional<int> slot_;
    std::shared_ptr<BannerState> state_;
};

}  // namespace engine::sdk
