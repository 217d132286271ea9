#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

class b2Body;

namespace engine {

class Physics2D;

enum class ForceMode2D {
    Force,    // applied over the next physics step; several add up until then
    Impulse,  // changes the velocity at once
};

// A Box2D body following (or leading) its object's transform. The body exists while the
// component is enabled on an active object; colliders on the same object attach to it.
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    Rigidbody2D() = default;
    // A copy gets its own body, with the settings but not the motion of the original.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;  // kilograms, whatever the collider sizes

    // World units per second. Set before the body exists, it is the starting velocity.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // No effect while the body does not exist (disabled or inactive).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend class BoxCollider2D;
    void CreateBody();
    void DestroyBody();
    void ReattachColliders();
    // Box2D derives mass from the shapes; the game sets it directly.
    void ApplyMass();
    // Fields changed by game code since the last step (type, gravity scale, mass).
    void ApplySettings();
    void SyncIn();
    void SyncOut();

    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    BodyType appliedType_ = BodyType::Dynamic;
    float appliedGravityScale_ = 1;
    float appliedMass_ = 1;
};

}  // namespace engine
