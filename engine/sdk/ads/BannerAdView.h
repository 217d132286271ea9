#pragma once
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/sdk/ads/BannerState.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace engine::sdk {

// A banner on screen: a framed "Test Ad" strip on a canvas above the game, at the banner's
// anchor or point, drawn while the banner is shown and loaded. A click on it is the user
// opening the advert.
class BannerAdView : public ComponentOf<BannerAdView> {
public:
    static constexpr int kSortingOrder = 31000;

    // Main thread: makes the view of `state` in the engine's world.
    static void Open(Engine& engine, const std::shared_ptr<BannerState>& state);

    void Update() override;
    void OnDestroy() override;
    unsigned PointerEvents() const override { return kPointerClick; }
    void OnPointerClick(const PointerEventData& data) override;

private:
    // The banner's rect in canvas units: centre and size.
    void Layout(const BannerState& state);

    std::weak_ptr<BannerState> state_;
    Ref<GameObject> frame_;
    Ref<Image> image_;
    Ref<TextLabel> label_;
};

}  // namespace engine::sdk
