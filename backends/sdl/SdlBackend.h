#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/media/SdlHandles.h"
#include "backends/media/SdlRenderDevice.h"
#include "backends/media/WindowOverlay.h"
#include "backends/sdl/GamepadInput.h"
#include "backends/sdl/OpenAlAudioDevice.h"
#include "backends/sdl/SdlHaptics.h"
#include "backends/sdl/WindowPlacement.h"
#include "engine/platform/Backend.h"

namespace engine {

struct SdlBackendOptions {
    bool vsync = true;
    int width = 414, height = 896;  // window pixels, portrait like the phone
    std::string title = "Sip or Toss";
    // Where the window's size and place are kept between starts; empty: not kept.
    std::filesystem::path placementFile = {};
    // Where sprites rasterised at the window's size are kept for later starts; empty: not kept.
    std::filesystem::path rasterCache = {};
};

// The desktop machine: a resizable high-DPI window with the game's icon and an SDL renderer,
// mouse and first touch as the pointer, keys and hot-plugged game controllers as buttons, OpenAL
// sound (held while the window is minimised or hidden), rumble haptics, the system's locales and
// pref path. F11 toggles full screen; the window's size and place can be kept between starts.
class SdlBackend : public Backend {
public:
    // Opens the window; check IsOpen (a failure is logged).
    explicit SdlBackend(const SdlBackendOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(PlatformEvents& out) override;
    double Now() override;
    Vec2 WindowSize() const override;
    SdlRenderDevice& Renderer() override { return *render_; }
    OpenAlAudioDevice& Audio() override { return *audio_; }
    void Vibrate() override { haptics_->Vibrate(); }
    void WarningHaptic() override { haptics_->Warning(); }
    bool OpenURL(std::string_view url) override;
    std::vector<std::string> PreferredLocales() override;
    std::filesystem::path PrefPath() override;
    float ScreenDpi() override;
    // Minimised or hidden.
    bool IsSuspended() override;
    bool IsHeadless() const override { return false; }
    DebugOverlay* Overlay() override { return overlay_.get(); }

    // False when SDL video, the window or a renderer could not start; nothing else may be called then.
    bool IsOpen() const { return ok_; }
    SDL_Window* Window() const { return window_.get(); }
    // The folder SDL gives this game for its files (no SDL start needed); empty if none.
    static std::filesystem::path SystemPrefPath();
    // The user's cache folder for the game ($XDG_CACHE_HOME, else ~/.cache); empty when neither is set.
    static std::filesystem::path SystemCachePath();
    // Full screen on the desktop's resolution, or back to the window it was.
    void ToggleFullscreen();

    // Writes the window's place now if it changed since it was last written.
    void SavePlace();

private:
    void Handle(const SDL_Event& event, PlatformEvents& out);
    void OpenWindow(const SdlBackendOptions& options);
    // The window moved, was resized or changed state: written once it has settled a moment.
    void PlaceChanged();
    // Puts the window back at its kept place once a window manager has framed it.
    void PlaceInsideFrame();
    // SDL's event watch: holds the sound while the window is minimised or hidden.
    static int WatchWindow(void* self, SDL_Event* event);

    bool ok_ = false;
    bool videoStarted_ = false, ttfStarted_ = false;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRenderDevice> render_;
    std::unique_ptr<WindowOverlay> overlay_;
    std::unique_ptr<OpenAlAudioDevice> audio_;
    std::unique_ptr<SdlHaptics> haptics_;
    std::unique_ptr<GamepadInput> gamepads_;
    std::unique_ptr<WindowPlacement> placement_;
    SDL_Rect windowed_{};                   // the last size and place while neither full screen nor maximised
    std::optional<Uint64> placeChangedAt_;  // SDL ticks of the latest change not yet written
    struct FramePending {
        SDL_Point place;  // the kept place, where the window (not its frame) goes
        Uint64 since;     // SDL ticks when the window opened
    };
    std::optional<FramePending> framePending_;
    Uint64 start_ = 0;
    double ticksPerSecond_ = 1;
    std::optional<SDL_FingerID> finger_;  // the touch that acts as the pointer
};

}  // namespace engine
