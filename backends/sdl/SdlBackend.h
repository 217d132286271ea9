#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/ImGuiOverlay.h"
#include "backends/sdl/OpenAlAudioDevice.h"
#include "backends/sdl/SdlHaptics.h"
#include "backends/sdl/SdlHandles.h"
#include "backends/sdl/SdlRenderDevice.h"
#include "engine/platform/Backend.h"

namespace engine {

struct SdlBackendOptions {
    bool vsync = true;
    int width = 414, height = 896;  // window pixels, portrait like the phone
    std::string title = "Sip or Toss";
};

// The desktop machine: a resizable high-DPI window with an SDL renderer, mouse and first
// touch as the pointer, OpenAL sound, rumble haptics, the system's locales and pref path.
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
    ImGuiOverlay* Overlay() override { return overlay_.get(); }

    // False when SDL video, the window or a renderer could not start; nothing else may be called then.
    bool IsOpen() const { return ok_; }
    SDL_Window* Window() const { return window_.get(); }

private:
    void Handle(const SDL_Event& event, PlatformEvents& out);

    bool ok_ = false;
    bool videoStarted_ = false, ttfStarted_ = false;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRenderDevice> render_;
    std::unique_ptr<ImGuiOverlay> overlay_;
    std::unique_ptr<OpenAlAudioDevice> audio_;
    std::unique_ptr<SdlHaptics> haptics_;
    Uint64 start_ = 0;
    double ticksPerSecond_ = 1;
    std::optional<SDL_FingerID> finger_;  // the touch that acts as the pointer
};

}  // namespace engine
