/*
 * Turns the component's fields into one tween. Start, Restart and TogglePause all go through
 * Create first, so the tween exists whichever is called first; later changes to the fields do not
 * reach a tween already made.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphic.h"

namespace engine {

void TweenAnimation::Create() {
    // With auto-kill off, a completed tween is still active and is reused; a killed one is made
    // anew.
    if (tween_.IsActive()) return;
    Transform& t = transform();
    switch (type) {
        case Type::LocalMove:
            tween_ = Tweens::LocalMove(t, endValue, duration);
            break;
        case Type::Scale:
            tween_ = Tweens::Scale(t, endValue, duration);
            break;
        case Type::ShakePosition: {
            ShakeOptions options = shake;
            options.duration = duration;
            tween_ = Tweens::ShakePosition(t, options);
            break;
        }
        case Type::Colour: {
            Graphic* g = gameObject().GetComponent<Graphic>();
            if (!g) {
                Log::Error("colour tween animation on '{}' has no graphic to tint", gameObject().name());
                // Leaves tween_ without a live tween, so calls on it do nothing.
                return;
            }
            tween_ = Tweens::Colour(*g, endColor, duration);
            break;
        }
    }
    // A shake keeps the linear ease set by the manager.
    if (type != Type::ShakePosition) tween_.SetEase(ease);
    tween_.SetDelay(delay).SetLoops(loops, loopType).SetUpdate(updateMode).SetAutoKill(false);
    if (!autoPlay) tween_.Pause();
}

void TweenAnimation::Start() {
    Create();
}

void TweenAnimation::Restart() {
    Create();
    tween_.Restart();
}

void TweenAnimation::TogglePause() {
    Create();
    tween_.TogglePause();
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

}  // namespace engine
