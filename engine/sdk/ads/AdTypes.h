#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

// A request for an advert; the test devices it names get test adverts only.
struct AdRequest {
    std::vector<std::string> testDeviceIds;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner size in density-independent units; SmartBanner spans the screen width.
struct AdSize {
    int width = 320, height = 50;
    bool fullWidth = false;
    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

struct InitializationStatus {
    bool ready = true;
};

enum class AdFormat { Banner, Interstitial, Rewarded };

// Which advert an event or a request is about: its format, its unit and, when the app
// tagged it, the app's slot for it.
struct AdIdentity {
    AdFormat format = AdFormat::Banner;
    std::string unit;
    std::optional<int> slot;
};

}  // namespace engine::sdk
