#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;

// A box for hit testing and collisions, scaled by the transform's world scale. On an
// object with a Rigidbody2D it is part of that body; otherwise it has a static body of
// its own that follows the transform. A disabled collider neither collides nor is hit.
class BoxCollider2D : public ComponentOf<BoxCollider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other);
    ~BoxCollider2D() override;

    Vec2 size{1, 1};  // local units, before the transform's scale
    Vec2 offset;      // centre relative to the object, local units
    bool isTrigger = false;

    // The world point is inside the box as last synced.
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    // Attaches the box to the object's body, or to a body of its own; rebuilds it when
    // the size, offset, trigger flag or scale changed.
    void Rebuild();
    void Release();
    void SyncIn();

    Physics2D* physics_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;
    Vec2 appliedSize_;
    Vec2 appliedOffset_;
    Vec2 appliedScale_;
    bool appliedTrigger_ = false;
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

}  // namespace engine
