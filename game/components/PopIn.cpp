/*
 * Restarts a scale tween with a slight overshoot on each enable.
 */
#include "game/components/PopIn.h"

#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"

void PopIn::OnEnable() {
    engine::Transform& t = transform();
    // A pop cut short by hiding would otherwise compete with the new one.
    engine::Tweens::Kill(t);
    t.localScale = {fromScale, fromScale, 1};
    engine::Tweens::Scale(t, engine::Vec3::One(), duration)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::UpdateMode::Unscaled);
}
