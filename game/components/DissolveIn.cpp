/*
 * On each enable, starts a tween that brings the neighbouring dissolve amount from 1 to 0, and
 * keeps its handle for the next enable.
 */
#include "game/components/DissolveIn.h"

#include "engine/object/GameObject.h"
#include "engine/object/LinkCheck.h"
#include "engine/object/Ref.h"
#include "engine/tween/TweenManager.h"
#include "game/components/SetDissloveValue.h"

void DissolveIn::OnEnable() {
    auto* dissolve = gameObject().GetComponent<SetDissloveValue>();
    // A tween left from the last showing would write to the same amount as the new one.
    reveal_.Kill();
    // Set at once, so the picture is already gone while the tween waits out its delay.
    dissolve->disslovaAmount = 1;
    // The callback outlives this call, so it holds a Ref and tests it before each write.
    const engine::Ref<SetDissloveValue> field(dissolve);
    reveal_ = engine::Tweens::Float(*this, 1, 0, duration,
                                    [field](float v) {
                                        if (field) field->disslovaAmount = v;
                                    })
                  .SetDelay(delay)
                  .SetEase(engine::Ease::OutSine)
                  .SetLink(gameObject());
}

void DissolveIn::CheckLinks(engine::LinkCheck& check) const {
    check.Need(gameObject().GetComponent<SetDissloveValue>() != nullptr, "SetDissloveValue on its object");
}
