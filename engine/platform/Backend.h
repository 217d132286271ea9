#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class RenderDevice;
class AudioDevice;
class DebugOverlay;

// The primary pointer (mouse or first touch) in window pixels, top-left origin.
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;
};

// A key or a game-controller button going down or coming up.
struct ButtonInput {
    enum class Device { Key, Pad };
    Device device = Device::Key;
    // Keys: SDL key names ("Return", "Escape", "W"). Pads: SDL button names ("a", "b", "start",
    // "dpup", "dpleft"), and "stickup", "stickdown", "stickleft", "stickright" for the left
    // stick tilted past half-way.
    std::string name;
    bool down = true;
};

struct PlatformEvents {
    bool quit = false;
    std::vector<PointerInput> pointer;
    std::vector<ButtonInput> buttons;  // in the order they happened; no auto-repeat
    // A key of that name went down this frame.
    bool KeyPressed(std::string_view name) const {
        for (const ButtonInput& b : buttons)
            if (b.device == ButtonInput::Device::Key && b.down && b.name == name) return true;
        return false;
    }
    void Clear() {
        quit = false;
        pointer.clear();
        buttons.clear();
    }
};

enum class PlatformKind { Desktop, Android, IOS };

// Everything the engine needs of the machine it runs on. Two implementations:
// an SDL2 window and a headless one with a virtual clock.
class Backend {
public:
    virtual ~Backend() = default;
    // Called once at the start of each frame; fills `out` with what happened since.
    virtual void PollEvents(PlatformEvents& out) = 0;
    // Seconds since start: the wall clock, or a virtual clock that moves 1/60 s a frame.
    virtual double Now() = 0;
    virtual Vec2 WindowSize() const = 0;
    virtual RenderDevice& Renderer() = 0;
    virtual AudioDevice& Audio() = 0;
    virtual void Vibrate() = 0;
    virtual void WarningHaptic() = 0;
    // Opens an address in the browser; false (logged) when nothing could open it.
    virtual bool OpenURL(std::string_view url) = 0;
    // The user's preferred locales, most preferred first ("en-US", "zh-Hant-TW", "ja").
    virtual std::vector<std::string> PreferredLocales() = 0;
    // Where the preference file lives when --save-dir is not given.
    virtual std::filesystem::path PrefPath() = 0;
    virtual float ScreenDpi() = 0;
    // Window pixels per density-independent unit where the platform defines that unit itself
    // (a browser: one CSS pixel each); 0 where it is to be derived from ScreenDpi.
    virtual float WindowPixelsPerDp() { return 0; }
    // While true the frame loop sleeps instead of rendering (a minimised window).
    virtual bool IsSuspended() { return false; }
    // Headless frames carry no real time; the app uses this to pace nothing.
    virtual bool IsHeadless() const = 0;
    // The developer panels drawn over the window; none headless.
    virtual DebugOverlay* Overlay() { return nullptr; }
    // After the preference store has replaced its file. A machine whose files live in memory
    // (a browser page's) copies them to lasting storage here.
    virtual void FilesSaved() {}
    // While on, the screen should not dim or lock (a run is being played); a machine with no
    // say over its screen ignores it.
    virtual void KeepScreenAwake(bool) {}
};

}  // namespace engine
