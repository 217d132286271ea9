#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// A tween authored on an object (a camera shake, a pulsing button). Made when the
// component starts, kept after it completes so that Restart can play it again.
class TweenAnimation : public ComponentOf<TweenAnimation> {
public:
    enum class Type { LocalMove, Scale, Colour, ShakePosition };

    Type type = Type::LocalMove;
    Vec3 endValue;       // LocalMove, Scale
    Color endColor;      // Colour (the Graphic on this object)
    ShakeOptions shake;  // ShakePosition (shake.duration is the duration)
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    UpdateMode updateMode = UpdateMode::Scaled;
    bool autoPlay = true;

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& other) = default;

    // Plays from the beginning, from the values captured when it first played.
    void Restart();
    // Pauses a playing tween, plays a paused one.
    void TogglePause();
    TweenHandle tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Create();
    TweenHandle tween_;
};

}  // namespace engine
