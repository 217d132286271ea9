#include "scenes/menu/ClearOfBanner.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/ads/AdNetwork.h"

namespace scenes::menu {

void ClearOfBanner::Start() {
    restY_ = transform().localPosition.y;
}

void ClearOfBanner::Update() {
    const float reach = engine::sdk::AdNetwork::SmartBannerReach(engine());
    if (reach <= 0) return;
    // Against the menu group at rest in the middle of the canvas: the group slides away and
    // back between menu and run, and the area goes with it.
    const float bannerTop = -engine::RenderSystem::kCanvasHeight / 2 + reach + margin;
    transform().localPosition.y = restY_ + std::max(0.0f, bannerTop - (restY_ - lowestBelow));
}

}  // namespace scenes::menu
