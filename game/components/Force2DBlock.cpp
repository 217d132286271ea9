#include "game/components/Force2DBlock.h"

#include <cassert>

engine::Rigidbody2D* Force2DBlock::Body() const {
    engine::Rigidbody2D* body = target.get();
    assert(body && "a nudge needs the body it acts on");
    return body;
}

void Force2DBlock::VelocityEvent() {
    if (auto* body = Body()) body->SetVelocity(forceValue);
}

void Force2DBlock::ForceEvent() {
    if (auto* body = Body()) body->AddForce(addForceValue, engine::ForceMode2D::Force);
}

void Force2DBlock::TorqueEvent() {
    if (auto* body = Body()) body->AddTorque(addTorque, engine::ForceMode2D::Force);
}

void Force2DBlock::OnAnimationEvent(std::string_view function, std::string_view) {
    if (function == "VelocityEvent") VelocityEvent();
    if (function == "ForceEvent") ForceEvent();
    if (function == "TorqueEvent") TorqueEvent();
}

void Force2DBlock::OnCopied(const engine::CopyMap& map) {
    target = map.Map(target);
}
