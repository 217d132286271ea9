#pragma once
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody2D.h"

// Nudges a 2D body when a scene hook or an animation event asks: a set velocity, a force
// or a torque, each from a field the scene authors.
class Force2DBlock : public engine::ComponentOf<Force2DBlock> {
public:
    engine::Ref<engine::Rigidbody2D> target;
    // The velocity VelocityEvent gives the body (world units per second).
    engine::Vec2 forceValue;
    // The force ForceEvent adds over the next physics step.
    engine::Vec2 addForceValue;
    // The torque TorqueEvent adds over the next physics step.
    float addTorque = 0;

    // The body's velocity becomes forceValue, whatever it was.
    void VelocityEvent();
    // Adds addForceValue as a force, not an impulse: two calls before a step add up.
    void ForceEvent();
    // Adds addTorque as a torque, in the same way.
    void TorqueEvent();

    // "VelocityEvent", "ForceEvent" or "TorqueEvent".
    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
    void OnCopied(const engine::CopyMap& map) override;

    void CheckLinks(engine::LinkCheck& check) const override;
};
