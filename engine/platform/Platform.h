#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Backend.h"

namespace engine {

class Engine;

// The device as one engine sees it: facts about the platform and the app, the screen,
// vibration, the audio output and the browser. A component reaches it as
// `engine().platform`; the static Application, Screen, Haptics and AudioSettings calls give
// the current engine's, for code that has no component.
class Platform {
public:
    explicit Platform(Engine& engine) : engine_(engine) {}

    PlatformKind kind() const;
    // The app's version string (the CMake project version).
    std::string version() const;
    // The device language as a locale code: --lang, else the first preferred locale ("en-US", "zh-Hant-TW").
    std::string systemLanguage() const;
    // The device region ("US", "TW"): --region, else taken from the preferred locale; "" when unknown.
    std::string region() const;
    // Opens an address in the browser or store app (traced as "url"). Only an https://
    // address with no space or control character is opened; anything else is logged and refused.
    void OpenURL(std::string_view url) const;

    int screenWidth() const;   // pixels
    int screenHeight() const;  // pixels
    float screenDpi() const;
    // Keeps the screen on (during a run) or lets it sleep again. Not traced.
    void keepScreenAwake(bool on) const;

    // Both traced as "haptic"; a warning pattern has no fallback to a plain vibration.
    void Vibrate() const;
    void WarningHaptic() const;

    AudioConfiguration audioConfiguration() const;
    // Re-opens the audio output with `config`; false (logged) when it fails.
    bool ResetAudio(const AudioConfiguration& config) const;

private:
    Engine& engine_;
};

}  // namespace engine
