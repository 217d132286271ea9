#pragma once
#include <string>
#include <string_view>

#include "engine/platform/Backend.h"

namespace engine {

// Facts about the device and the app, as the running engine sees them.
class Application {
public:
    static PlatformKind platform();
    // The app's version string (the CMake project version); needs no engine.
    static std::string version();
    // The device language as a locale code: --lang, else the first preferred locale ("en-US", "zh-Hant-TW").
    static std::string systemLanguage();
    // The device region ("US", "TW"): --region, else taken from the preferred locale; "" when unknown.
    static std::string region();
    // Opens an address in the browser or store app (traced as "url"). Only an https://
    // address with no space or control character is opened; anything else is logged and refused.
    static void OpenURL(std::string_view url);
};

// The window as the game sees a phone screen.
class Screen {
public:
    static int width();   // pixels
    static int height();  // pixels
    static float dpi();
};

// Device vibration; both are traced as "haptic".
class Haptics {
public:
    static void Vibrate();
    // A warning pattern; no fallback to a plain vibration where it is missing.
    static void Warning();
};

}  // namespace engine
