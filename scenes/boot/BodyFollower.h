#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace scenes::boot {

// Shows a body of the physics world on the opening's canvas. The canvas is in canvas units,
// far too large for the physics engine's metres, so the body lives in the world at `origin`
// and this picture follows it at `scale` canvas units to the metre. Each showing puts the body
// back where it started, at rest.
class BodyFollower : public engine::ComponentOf<BodyFollower> {
public:
    engine::Ref<engine::Rigidbody2D> body;
    engine::Vec2 origin;  // the world point drawn at the canvas centre
    float scale = 224;

    void OnEnable() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override { body = map.Map(body); }

private:
    bool placed_ = false;
    engine::Vec3 startPosition_;
    float startRotation_ = 0;
};

}  // namespace scenes::boot
