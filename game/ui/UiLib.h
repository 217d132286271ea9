#pragma once
#include <functional>

namespace engine {
class Transform;
class Image;
class TextLabel;
}  // namespace engine

// What every screen shares: the window zoom over a dimming backdrop, a number count-up,
// and the input gate that all pointer controls obey.
class UiLib {
public:
    enum class WinEventEnum { Open = 0, Close = 1 };

    // The input gate: while false every pointer control ignores its events.
    static inline bool isTrigger = true;

    // Zooms `win` in (from an opaque black backdrop settling at 80 %) or out (both hidden at
    // the end); unscaled, so it plays while the game is paused. `ac` (may be empty) runs when
    // the backdrop's fade ends. Returns at once.
    static void ZoomWindows(engine::Transform& win, engine::Image& alpha, WinEventEnum e,
                            std::function<void()> ac);

    // Counts `label` from `_defaultValue` to `_targetValue` over `_sec` seconds of game time,
    // whole numbers only; `ac` (may be empty) runs at the end. Returns at once.
    static void DigitalAnimation(engine::TextLabel& label, float _sec, int _defaultValue, int _targetValue,
                                 std::function<void()> ac);
};
