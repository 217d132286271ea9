/*
 * Shows a moving body as this object: every Update copies the body's pose, shifted and scaled, and
 * each enabling puts the body back at its start.
 */
#include "scenes/boot/BodyFollower.h"

#include "engine/object/GameObject.h"

namespace scenes::boot {

void BodyFollower::OnEnable() {
    if (!body) return;
    engine::Transform& t = body->transform();
    // The first enabling with a body records the start pose; later ones restore it.
    if (!placed_) {
        startPosition_ = t.localPosition;
        startRotation_ = t.localRotation;
        placed_ = true;
    }
    t.localPosition = startPosition_;
    t.localRotation = startRotation_;
    body->SetVelocity({});
    body->SetAngularVelocity(0);
    // Copies the pose at once, so the old one is not shown until the next Update.
    Update();
}

void BodyFollower::Update() {
    if (!body) return;
    const engine::Transform& t = body->transform();
    const engine::Vec3 at = t.position();
    // With origin.x 1 and scale 100, a body at x = 3 lands at 200.
    transform().localPosition = {(at.x - origin.x) * scale, (at.y - origin.y) * scale, 0};
    transform().localRotation = t.rotation();
}

}  // namespace scenes::boot
