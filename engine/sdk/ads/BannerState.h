#pragma once
#include <functional>
#include <optional>

#include "engine/sdk/ads/AdTypes.h"

namespace engine::sdk {

// What a banner and its on-screen view share. The banner owns it; the view holds it weakly
// and removes itself once the banner is destroyed or dropped.
struct BannerState {
    AdSize size;
    std::optional<AdPosition> position;  // else the top-left corner at (x, y) dp from the screen's top-left
    int x = 0, y = 0;
    bool loaded = false;
    bool shown = false;
    bool hasView = false;
    std::function<void()> onClicked;
};

}  // namespace engine::sdk
