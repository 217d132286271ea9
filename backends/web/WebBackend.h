#pragma once
#include "backends/sdl/SdlBackend.h"

namespace engine {

// The browser page as the machine: the SDL window is the page's canvas, which fills the page
// (the engine letterboxes the portrait view on a wide screen); the saved record lives in /save,
// which the page fills from the browser's storage before the game starts and writes back after
// every save; vibration goes to the phone's vibrator. Single-threaded.
class WebBackend : public SdlBackend {
public:
    explicit WebBackend(const SdlBackendOptions& options = {}) : SdlBackend(options) {}

    std::filesystem::path PrefPath() override { return "/save"; }
    void FilesSaved() override;
    void Vibrate() override;
    void WarningHaptic() override;
    // The browser gives a hidden tab no frames at all, so there is nothing to slow down.
    bool IsSuspended() override { return false; }
};

}  // namespace engine
