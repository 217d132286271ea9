/*
 * Turns a press, drag and release on a dropped object into an answer. The press stores two
 * anchors: the screen point, against which the release is judged, and the gap from pointer to
 * object, which each drag step adds back. An upward, left or right release is judged once by the
 * game manager and sends the object off to be destroyed; a downward one returns it to rest.
 * Handlers do nothing once answered_ is set or while the time scale is 0.
 */
#include "game/play/ObjectComponent.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/SwipeTarget.h"
#include "engine/object/LinkCheck.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "game/play/GameManager.h"

namespace {
constexpr float kExitSeconds = 0.1f;
}  // namespace

// Only objType is carried over. The gesture state, exit points and answered_ start from their
// defaults, so a copy can be swiped whatever its source went through.
ObjectComponent::ObjectComponent(const ObjectComponent& other)
    : ComponentOf<ObjectComponent>(other), objType(other.objType), inPlay_(true) {}

unsigned ObjectComponent::PointerEvents() const {
    return engine::kPointerDown | engine::kPointerDrag | engine::kPointerUp;
}

bool ObjectComponent::PointerWorld(engine::Vec3& world) {
    const engine::Camera* camera = engine().render().mainCamera();
    if (!camera) {
        // Drag events can call this many times, so the error is logged once per object and later
        // failures are silent.
        if (!reportedNoCamera_) engine::Log::Error("ObjectComponent: no main camera to follow the pointer");
        reportedNoCamera_ = true;
        return false;
    }
    const engine::Vec2 p = engine().input().position();
    world = camera->ScreenToWorldPoint({p.x, p.y, screenPoint.z});
    return true;
}

void ObjectComponent::OnPointerDown(const engine::PointerEventData&) {
    if (answered_ || engine().time.scale == 0) return;
    screenPoint = {};
    touchDownPos = engine().input().position();
    engine::Vec3 world;
    // Keeps the grabbed spot under the pointer. With the object at x = 1 and the press at world x
    // = 1.5, offset.x is -0.5, so a drag to 2.5 sets x to 2.
    if (PointerWorld(world)) offset = transform().position() - world;
}

void ObjectComponent::OnDrag(const engine::PointerEventData&) {
    if (answered_ || engine().time.scale == 0) return;
    engine::Vec3 world;
    if (PointerWorld(world)) transform().localPosition = world + offset;
}

ObjectComponent::DirectionType ObjectComponent::JudgingingDirection() const {
    const engine::Vec2 p = engine().input().position();
    const float dx = p.x - touchDownPos.x;
    const float dy = p.y - touchDownPos.y;
    // A release exactly on the press point has no direction; OnPointerUp then leaves the object
    // where it is, still unanswered.
    if (dx == 0 && dy == 0) return DirectionType::Error;
    // The longer axis wins: a move of (30, 80) is Up, (-90, 40) is Left, and the tie (50, 50) is
    // Up.
    if (std::fabs(dx) > std::fabs(dy))
        return p.x > touchDownPos.x ? DirectionType::Right : DirectionType::Left;
    return p.y > touchDownPos.y ? DirectionType::Up : DirectionType::Down;
}

void ObjectComponent::OnPointerUp(const engine::PointerEventData&) {
    if (answered_ || engine().time.scale == 0) return;
    const DirectionType direction = JudgingingDirection();
    engine::Vec3 exit;
    switch (direction) {
        case DirectionType::Up:
            exit = upPos;
            break;
        case DirectionType::Left:
            exit = leftPos;
            break;
        case DirectionType::Right:
            exit = rightPos;
            break;
        case DirectionType::Down:
            // Down is no answer. The object glides back to rest and answered_ stays false, so the
            // player can swipe it again.
            MoveTo(defaultPos, false);
            return;
        case DirectionType::Error:
            return;
    }
    // One answer per object: a quick second swipe while it flies off must not be judged too.
    answered_ = true;
    if (auto* target = gameObject().GetComponent<engine::SwipeTarget>()) target->SetEnabled(false);
    GameManager::Instance().CheckAns(objType, direction);
    MoveTo(exit, true);
}

void ObjectComponent::MoveTo(engine::Vec3 to, bool removeWhenDone) {
    auto move = engine::Tweens::LocalMove(transform(), to, kExitSeconds);
    if (!removeWhenDone) return;
    // The object may be destroyed by other means before the tween ends. The Ref is tested in the
    // callback, so it is not destroyed a second time.
    engine::Ref<engine::GameObject> self(gameObject());
    move.OnComplete([self] {
        if (self) self->world().Destroy(*self);
    });
}

void ObjectComponent::OnDestroy() {
    auto& trace = engine().trace;
    if (!inPlay_ || !trace.IsActive()) return;
    const engine::Vec3 p = transform().position();
    trace.Emit("remove",
               {{"object", gameObject().name()}, {"id", gameObject().id().index}, {"pos", {p.x, p.y, p.z}}});
}

void ObjectComponent::CheckLinks(engine::LinkCheck& check) const {
    check.Need(gameObject().GetComponent<engine::BoxCollider2D>() != nullptr, "BoxCollider2D on its object");
}
