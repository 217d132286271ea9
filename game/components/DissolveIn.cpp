#include "game/components/DissolveIn.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/TweenManager.h"
#include "game/components/SetDissloveValue.h"

void DissolveIn::OnEnable() {
    auto* dissolve = gameObject().GetComponent<SetDissloveValue>();
    assert(dissolve && "a dissolve-in drives the SetDissloveValue on its own object");
    if (!dissolve) return;
    reveal_.Kill();
    dissolve->disslovaAmount = 1;
    const engine::Ref<SetDissloveValue> field(dissolve);
    reveal_ = engine::Tweens::Float(*this, 1, 0, duration,
                                    [field](float v) {
                                        if (field) field->disslovaAmount = v;
                                    })
                  .SetDelay(delay)
                  .SetEase(engine::Ease::OutSine)
                  .SetLink(gameObject());
}
