/*
 * Turns hook calls and animation events into physics calls on one target body. Event names must
 * match exactly and others are ignored, as is the argument. The three event methods use the target
 * without a test, so it must be linked.
 */
#include "game/components/Force2DBlock.h"

#include "engine/object/LinkCheck.h"

void Force2DBlock::VelocityEvent() {
    target->SetVelocity(forceValue);
}

void Force2DBlock::ForceEvent() {
    target->AddForce(addForceValue, engine::ForceMode2D::Force);
}

void Force2DBlock::TorqueEvent() {
    target->AddTorque(addTorque, engine::ForceMode2D::Force);
}

void Force2DBlock::OnAnimationEvent(std::string_view function, std::string_view) {
    if (function == "VelocityEvent") VelocityEvent();
    if (function == "ForceEvent") ForceEvent();
    if (function == "TorqueEvent") TorqueEvent();
}

void Force2DBlock::OnCopied(const engine::CopyMap& map) {
    target = map.Map(target);
}

void Force2DBlock::CheckLinks(engine::LinkCheck& check) const {
    check.Need(target, "target");
}
