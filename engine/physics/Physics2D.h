#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector.h"

class b2World;

namespace engine {

class Engine;
class Rigidbody2D;
class BoxCollider2D;

// The 2D physics world (world units are metres). Steps in fixed slices of scaled time;
// transforms of objects without a dynamic body are copied in before stepping, dynamic
// and kinematic bodies are copied back out after.
class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Frame step: as many fixed steps as the accumulated scaled time holds (at most kMaxSteps).
    void Step(float scaledDelta);

    // The topmost enabled collider on an active object containing the world point: the
    // highest sortingOrder of a SpriteRenderer on its object (0 without one), then the most
    // recently created object. Transforms are synced first. nullptr if none.
    BoxCollider2D* OverlapPoint(Vec2 world);

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxSteps = 8;
    static constexpr Vec2 kGravity{0, -9.81f};

    // For the components of this folder.
    b2World& box2d() { return *world_; }

private:
    friend class Rigidbody2D;
    friend class BoxCollider2D;
    // Poses and shapes changed by game code go into Box2D.
    void SyncIn();
    void SyncOut();
    bool CreatedAfter(const BoxCollider2D& a, const BoxCollider2D& b) const;

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<BoxCollider2D*> colliders_;
    double accumulator_ = 0;
};

}  // namespace engine
