#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// 0.02 s summed from 1/60 s frames lands a hair below the step; do not lose that step.
constexpr double kStepTolerance = 1e-6;

int SortingOrderOf(const GameObject& go) {
    const SpriteRenderer* sprite = go.GetComponent<SpriteRenderer>();
    return sprite ? sprite->sortingOrder : 0;
}
}  // namespace

Physics2D::Physics2D(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(kGravity.x, kGravity.y))) {
    bodies_.reserve(32);
    colliders_.reserve(64);
}

Physics2D::~Physics2D() {
    // Normally every component has let go already; any left must not reach a dead world.
    for (Rigidbody2D* body : bodies_) {
        body->body_ = nullptr;
        body->physics_ = nullptr;
    }
    for (BoxCollider2D* collider : colliders_) {
        collider->fixture_ = nullptr;
        collider->ownBody_ = nullptr;
        collider->physics_ = nullptr;
    }
}

void Physics2D::Step(float scaledDelta) {
    accumulator_ += scaledDelta;
    int steps = 0;
    while (accumulator_ + kStepTolerance >= kFixedStep && steps < kMaxSteps) {
        if (steps == 0) SyncIn();
        world_->Step(kFixedStep, kVelocityIterations, kPositionIterations);
        accumulator_ -= kFixedStep;
        ++steps;
    }
    // A long stall is dropped rather than caught up over the following frames.
    if (steps == kMaxSteps) accumulator_ = std::min(accumulator_, static_cast<double>(kFixedStep));
    if (accumulator_ < 0) accumulator_ = 0;
    if (steps > 0) SyncOut();
}

void Physics2D::SyncIn() {
    for (Rigidbody2D* body : bodies_) body->SyncIn();
    for (BoxCollider2D* collider : colliders_) collider->SyncIn();
}

void Physics2D::SyncOut() {
    for (Rigidbody2D* body : bodies_) body->SyncOut();
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    SyncIn();
    BoxCollider2D* best = nullptr;
    int bestOrder = 0;
    for (BoxCollider2D* collider : colliders_) {
        if (!collider->isActiveAndEnabled() || !collider->OverlapPoint(world)) continue;
        const int order = SortingOrderOf(collider->gameObject());
        if (!best || order > bestOrder || (order == bestOrder && CreatedAfter(*collider, *best))) {
            best = collider;
            bestOrder = order;
        }
    }
    return best;
}

bool Physics2D::CreatedAfter(const BoxCollider2D& a, const BoxCollider2D& b) const {
    const GameObject* objectA = &a.gameObject();
    const GameObject* objectB = &b.gameObject();
    if (objectA == objectB) return false;
    // Objects() is in creation order; the later of the two is found last.
    for (const GameObject* go : engine_.world.Objects()) {
        if (go == objectA) return false;
        if (go == objectB) return true;
    }
    return false;
}

}  // namespace engine
