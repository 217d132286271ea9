#pragma once
#include <vector>

#include "backends/sdl/SdlBackend.h"

namespace engine {

// The browser page as the machine: the SDL window is the page's canvas, which fills the page's
// safe area (the engine letterboxes the portrait view on a wide screen) and is measured in CSS
// pixels, one density-independent unit each; the saved record lives in /save, which the page
// fills from the browser's storage before the game starts and writes back after every save;
// vibration goes to the phone's vibrator, and a run keeps the screen awake. The page makes the
// sounds after the first frame, so they come later. Single-threaded.
class WebBackend : public SdlBackend {
public:
    explicit WebBackend(const SdlBackendOptions& options = {});
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    std::filesystem::path PrefPath() override { return "/save"; }
    void FilesSaved() override;
    void Vibrate() override;
    void WarningHaptic() override;
    float WindowPixelsPerDp() override { return 1.0f; }
    void KeepScreenAwake(bool on) override;
    // The browser gives a hidden tab no frames at all, so there is nothing to slow down.
    bool IsSuspended() override { return false; }

    // The page has put the sounds it made in place (or given up on them).
    void SoundsArrived();

private:
    std::vector<AssetId> soundsComing_;
};

}  // namespace engine
