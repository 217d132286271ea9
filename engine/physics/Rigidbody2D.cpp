/*
 * Ties a Box2D body to an object's transform and to the component's settings. Enabling creates the
 * body from the transform, the settings and the stored velocity; disabling or destroying removes
 * it, and the colliders are reattached unless the object itself is destroyed. Around the fixed
 * steps, SyncIn pushes changed settings and moved transforms into Box2D, and SyncOut writes the
 * simulated pose back. The synced and applied fields hold what both sides last agreed on, so only
 * real changes are pushed.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
// Box2D needs a positive mass for a dynamic body.
constexpr float kMinMass = 1e-4f;

b2BodyType ToBox2d(Rigidbody2D::BodyType type) {
    switch (type) {
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic:
            break;
    }
    // Dynamic breaks out of the switch to here, so the function returns a value on every path.
    return b2_dynamicBody;
}

b2Vec2 ToBox2d(Vec2 v) {
    return {v.x, v.y};
}
}  // namespace

// The body pointer, velocities and synced pose keep their in-class defaults, so the copy has no
// body until its own OnEnable.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentOf<Rigidbody2D>(other),
      bodyType(other.bodyType),
      gravityScale(other.gravityScale),
      mass(other.mass) {}

Rigidbody2D::~Rigidbody2D() {
    // Only reached without OnDestroy (a world torn down whole): the object is going too,
    // so its colliders are not moved anywhere.
    if (!body_ || !physics_) return;
    // Both pointers being set means the world still exists, since ~Physics2D clears them.
    physics_->box2d().DestroyBody(body_);
    std::erase(physics_->bodies_, this);
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}
void Rigidbody2D::OnDisable() {
    DestroyBody();
}
void Rigidbody2D::OnDestroy() {
    DestroyBody();
}

// Without a body this is the stored starting velocity, which DestroyBody resets to zero.
Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_)
        body_->SetLinearVelocity(ToBox2d(v));
    else
        velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    else
        angularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    // Settings go in first so that the push acts on the current mass: with mass just changed from
    // 1 to 2, an impulse of 4 adds 2 to the velocity, not 4.
    ApplySettings();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToBox2d(force), true);
    else
        body_->ApplyForceToCenter(ToBox2d(force), true);
}

// Unlike angular velocity, torque is passed to Box2D without a degree conversion.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    ApplySettings();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::CreateBody() {
    if (body_) return;
    physics_ = &engine().physics();
    const Vec3 position = transform().position();
    b2BodyDef def;
    def.type = ToBox2d(bodyType);
    def.position = {position.x, position.y};
    def.angle = transform().rotation() * kDegToRad;
    def.gravityScale = gravityScale;
    def.linearVelocity = ToBox2d(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    body_ = physics_->box2d().CreateBody(&def);
    physics_->bodies_.push_back(this);
    syncedPosition_ = position.xy();
    syncedRotation_ = transform().rotation();
    appliedType_ = bodyType;
    appliedGravityScale_ = gravityScale;
    // Colliders come before the mass: ApplyMass scales the inertia Box2D derives from the attached
    // shapes, and adding a shape can make Box2D recompute the mass.
    ReattachColliders();
    ApplyMass();
}

// Does nothing without a body, so OnDestroy may follow OnDisable.
void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // The colliders' fixtures die with the body; they move to bodies of their own.
    for (const auto& c : gameObject().components())
        if (auto* collider = dynamic_cast<BoxCollider2D*>(c.get());
            collider && collider->fixture_ && collider->fixture_->GetBody() == body_)
            collider->fixture_ = nullptr;
    // The loop above has to run first, because it asks each fixture for its body and both are
    // freed here.
    physics_->box2d().DestroyBody(body_);
    body_ = nullptr;
    std::erase(physics_->bodies_, this);
    physics_ = nullptr;
    velocity_ = {};
    angularVelocity_ = 0;
    if (!gameObject().destroyed()) ReattachColliders();
}

void Rigidbody2D::ReattachColliders() {
    for (const auto& c : gameObject().components())
        if (auto* collider = dynamic_cast<BoxCollider2D*>(c.get())) collider->Rebuild();
}

void Rigidbody2D::ApplyMass() {
    // Recorded even when the body is not dynamic, so ApplySettings does not retry; a later change
    // of type calls ApplyMass again.
    appliedMass_ = mass;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    const float target = std::max(mass, kMinMass);
    // Inertia scales with mass to keep the shapes' distribution: shapes giving mass 4 and inertia
    // 2 with a target of 1 end at inertia 0.5. A zero mass would divide by zero, so inertia is
    // then 0.
    data.I = data.mass > 0 ? data.I * target / data.mass : 0;
    data.mass = target;
    body_->SetMassData(&data);
}

void Rigidbody2D::ApplySettings() {
    if (bodyType != appliedType_) {
        appliedType_ = bodyType;
        body_->SetType(ToBox2d(bodyType));
        // SetType makes Box2D recompute mass from the shapes, so the chosen mass is put back.
        ApplyMass();
    }
    if (gravityScale != appliedGravityScale_) {
        appliedGravityScale_ = gravityScale;
        body_->SetGravityScale(gravityScale);
    }
    if (mass != appliedMass_) ApplyMass();
}

void Rigidbody2D::SyncIn() {
    ApplySettings();
    // Game code moved the object (a tween, a teleport): the body jumps there.
    const Vec2 position = transform().position().xy();
    const float rotation = transform().rotation();
    // Exact comparison works because SyncOut stores the values the transform itself reads back.
    if (position == syncedPosition_ && rotation == syncedRotation_) return;
    body_->SetTransform(ToBox2d(position), rotation * kDegToRad);
    syncedPosition_ = position;
    syncedRotation_ = rotation;
}

void Rigidbody2D::SyncOut() {
    if (body_->GetType() == b2_staticBody) return;
    Transform& t = transform();
    const b2Vec2 p = body_->GetPosition();
    t.SetPosition({p.x, p.y, t.position().z});
    const float parentRotation = t.parent() ? t.parent()->rotation() : 0.0f;
    // The body angle is in world space: 90 degrees under a parent at 30 gives a local 60.
    t.localRotation = body_->GetAngle() * kRadToDeg - parentRotation;
    // What the transform reads back, so that only a later change by game code teleports.
    syncedPosition_ = t.position().xy();
    syncedRotation_ = t.rotation();
}

}  // namespace engine
