#pragma once
#include "engine/object/Transform.h"
#include "engine/tween/TweenManager.h"

// The menu group and the HUD group slide vertically past each other by one canvas height.
namespace ScreenGroups {

constexpr float kHeight = 2688;
constexpr float kMenuAwayY = -kHeight;  // the menu's place during a run
constexpr float kHudAwayY = kHeight;    // the HUD's place while the menu is up
constexpr float kSlideSeconds = 0.1f;

// Slides GROUP to local height Y: 0.1 s after a 0.1 s delay, ease InSine, on game time.
inline engine::TweenHandle Slide(engine::Transform& group, float y) {
    return engine::Tweens::LocalMoveY(group, y, kSlideSeconds)
        .SetDelay(kSlideSeconds)
        .SetEase(engine::Ease::InSine)
        .SetLoops(1);
}

}  // namespace ScreenGroups
