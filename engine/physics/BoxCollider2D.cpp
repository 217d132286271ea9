/*
 * Keeps a Box2D fixture in step with a box described on a GameObject. The fixture sits on the body
 * of the object's Rigidbody2D if there is one, otherwise on a static body the collider owns.
 * OnEnable registers with the physics and builds the fixture, SyncIn compares the current values
 * with those last applied and rebuilds or moves, and Release undoes it all. A non-null physics_
 * marks the collider as registered.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// Box2D cannot hold a box with no area.
constexpr float kMinHalfExtent = 0.001f;
constexpr float kFriction = 0.4f;

Rigidbody2D* BodyOf(const GameObject& go) {
    return go.GetComponent<Rigidbody2D>();
}
}  // namespace

// Copies just the authored fields. The Box2D handles are left out, because two colliders would
// otherwise destroy the same fixture or body.
BoxCollider2D::BoxCollider2D(const BoxCollider2D& other)
    : ComponentOf<BoxCollider2D>(other), size(other.size), offset(other.offset), isTrigger(other.isTrigger) {}

BoxCollider2D::~BoxCollider2D() {
    // Only reached without OnDestroy (a world torn down whole). A fixture on the object's
    // rigidbody goes with that body.
    if (!physics_) return;
    if (ownBody_) physics_->box2d().DestroyBody(ownBody_);
    std::erase(physics_->colliders_, this);
}

void BoxCollider2D::OnEnable() {
    if (physics_) return;
    physics_ = &engine().physics();
    physics_->colliders_.push_back(this);
    Rebuild();
}

void BoxCollider2D::OnDisable() {
    Release();
}
void BoxCollider2D::OnDestroy() {
    Release();
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    return fixture_ && fixture_->TestPoint({world.x, world.y});
}

void BoxCollider2D::Rebuild() {
    if (!physics_) return;
    Rigidbody2D* rigidbody = BodyOf(gameObject());
    // The old fixture goes before ownBody_ can be destroyed below, since DestroyBody frees its
    // fixtures too and would leave fixture_ dangling.
    if (fixture_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
        if (rigidbody && rigidbody->body_) rigidbody->ApplyMass();
    }
    if (!isActiveAndEnabled()) return;
    b2Body* host = rigidbody ? rigidbody->body_ : nullptr;
    if (host && ownBody_) {
        physics_->box2d().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (!host && !ownBody_) {
        const Vec3 position = transform().position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {position.x, position.y};
        def.angle = transform().rotation() * kRadiansPerDegree;
        ownBody_ = physics_->box2d().CreateBody(&def);
        syncedPosition_ = position.xy();
        syncedRotation_ = transform().rotation();
    }
    appliedSize_ = size;
    appliedOffset_ = offset;
    appliedScale_ = transform().LocalToWorld().Scale();
    appliedTrigger_ = isTrigger;
    b2PolygonShape box;
    // SetAsBox takes half extents: size (2, 1) at scale (3, -1) gives 3 and 0.5. A mirrored scale
    // needs abs here but keeps its sign in the offset, which moves the box to the other side. The
    // angle is 0 because the body carries the rotation.
    box.SetAsBox(std::max(std::abs(size.x * appliedScale_.x) / 2, kMinHalfExtent),
                 std::max(std::abs(size.y * appliedScale_.y) / 2, kMinHalfExtent),
                 {offset.x * appliedScale_.x, offset.y * appliedScale_.y}, 0);
    b2FixtureDef def;
    def.shape = &box;
    def.density = 1;
    def.friction = kFriction;
    def.isSensor = isTrigger;
    fixture_ = (host ? host : ownBody_)->CreateFixture(&def);
    // The new fixture changes the body's mass data, so the rigidbody applies its own again.
    if (host) rigidbody->ApplyMass();
}

// World::Destroy may call OnDisable and then OnDestroy; the second call finds physics_ null and
// returns.
void BoxCollider2D::Release() {
    if (!physics_) return;
    if (fixture_) {
        b2Body* body = fixture_->GetBody();
        body->DestroyFixture(fixture_);
        fixture_ = nullptr;
        // Mass is reapplied only if the fixture hung on the rigidbody's body, not on the
        // collider's own.
        if (Rigidbody2D* rigidbody = BodyOf(gameObject()); rigidbody && rigidbody->body_ == body)
            rigidbody->ApplyMass();
    }
    if (ownBody_) {
        physics_->box2d().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    std::erase(physics_->colliders_, this);
    physics_ = nullptr;
}

// Exact comparison works because the synced and applied values are plain copies of earlier
// readings. Position and rotation are pushed only to the collider's own body; with a rigidbody as
// host this method does not move it.
void BoxCollider2D::SyncIn() {
    if (size != appliedSize_ || offset != appliedOffset_ || isTrigger != appliedTrigger_ ||
        transform().LocalToWorld().Scale() != appliedScale_)
        Rebuild();
    if (!ownBody_) return;
    const Vec2 position = transform().position().xy();
    const float rotation = transform().rotation();
    if (position == syncedPosition_ && rotation == syncedRotation_) return;
    ownBody_->SetTransform({position.x, position.y}, rotation * kRadiansPerDegree);
    syncedPosition_ = position;
    syncedRotation_ = rotation;
}

}  // namespace engine
