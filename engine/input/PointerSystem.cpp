/*
 * Feeds pointer inputs one by one through a raycast, a hover update and then the press, move or
 * release step. A press fixes the target of each later event kind and stores it as an id, not a
 * pointer. Deliver looks the id up again when the event is due, so an event for an object that is
 * gone by then is dropped. Handlers run in the middle of these steps and may change the world,
 * which is why state is set before they are called.
 */
#include "engine/input/PointerSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Either wish makes an object the hover target; Deliver then calls only the components that want
// the particular event.
constexpr unsigned kHoverMask = kPointerEnter | kPointerExit;
}

PointerSystem::PointerSystem(Engine& engine) : engine_(engine) {
    injected_.reserve(16);
    injectedNow_.reserve(16);
}

void PointerSystem::Dispatch(const std::vector<PointerInput>& inputs) {
    for (const PointerInput& input : inputs) Process(input);
    // Inputs injected by handlers during this batch wait for the next frame.
    injectedNow_.swap(injected_);
    // Inject appends to injected_, not to the list walked here, so a handler that queues an input
    // does not disturb this loop.
    for (const PointerInput& input : injectedNow_) Process(input);
    injectedNow_.clear();
}

void PointerSystem::Inject(PointerInput input) {
    injected_.push_back(input);
}

GameObject* PointerSystem::RaycastAt(Vec2 p) {
    if (blocked_) return nullptr;
    const float height = engine_.backend.WindowSize().y;
    const Vec2 topLeft{p.x, height - p.y};
    const auto& hits = engine_.render().uiHits();
    // UI rectangles are stored in drawing order with y down, so the walk goes backwards with the
    // flipped point. An entry whose object is gone or inactive does not block: the search goes on
    // to what lies beneath, and finally to the world colliders.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!it->rect.Contains(topLeft)) continue;
        GameObject* go = engine_.world.Get(it->object);
        if (go && go->activeInHierarchy()) return go;
    }
    if (const Camera* camera = engine_.render().mainCamera()) {
        const Vec3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
        if (BoxCollider2D* collider = engine_.physics().OverlapPoint(world.xy()))
            return &collider->gameObject();
    }
    return nullptr;
}

void PointerSystem::Process(const PointerInput& input) {
    const Vec2 p{input.position.x, engine_.backend.WindowSize().y - input.position.y};
    // The first input has no earlier position to compare with, so its delta is zero rather than a
    // jump from the origin.
    delta_ = hasPosition_ ? p - position_ : Vec2{};
    position_ = p;
    hasPosition_ = true;
    GameObject* hit = RaycastAt(p);
    UpdateHover(hit);
    // Hover handlers may remove what is under the pointer.
    if (hit && !engine_.world.IsAlive(hit->id())) hit = nullptr;
    switch (input.kind) {
        case PointerInput::Kind::Down:
            // A lost release (window focus, a dropped touch) ends the old press first.
            if (down_) Release(hit);
            Press(hit);
            break;
        case PointerInput::Kind::Move:
            if (down_) MoveWhilePressed();
            break;
        case PointerInput::Kind::Up:
            if (down_) Release(hit);
            break;
    }
}

// All targets are looked up before OnPointerDown runs, so what that handler does to the hierarchy
// cannot redirect this press. If nothing wants Down, pressed_ is the hit object itself, or null
// over empty space.
void PointerSystem::Press(GameObject* hit) {
    down_ = true;
    dragging_ = false;
    pressPosition_ = position_;
    const ObjectId down = BubbleId(hit, kPointerDown);
    pressed_ = !down.IsNull() ? down : hit ? hit->id() : ObjectId{};
    targets_[kSlotUp] = BubbleId(hit, kPointerUp);
    targets_[kSlotClick] = BubbleId(hit, kPointerClick);
    targets_[kSlotBeginDrag] = BubbleId(hit, kPointerBeginDrag);
    targets_[kSlotDrag] = BubbleId(hit, kPointerDrag);
    targets_[kSlotEndDrag] = BubbleId(hit, kPointerEndDrag);
    Deliver(down, kPointerDown, &Component::OnPointerDown);
}

void PointerSystem::MoveWhilePressed() {
    if (blocked_) return;
    // A press becomes a drag only over something that handles drags; a button under a
    // slipping finger still clicks.
    const bool draggable = !targets_[kSlotBeginDrag].IsNull() || !targets_[kSlotDrag].IsNull() ||
                           !targets_[kSlotEndDrag].IsNull();
    // Straight distance from the press point, not the length of the path. A travel of (6, 8) is
    // exactly 10 and is no drag yet; (6, 9), about 10.8, is.
    const Vec2 travel = position_ - pressPosition_;
    if (!dragging_ && draggable && std::hypot(travel.x, travel.y) > kDragThreshold) {
        dragging_ = true;
        Deliver(targets_[kSlotBeginDrag], kPointerBeginDrag, &Component::OnBeginDrag);
    }
    Deliver(targets_[kSlotDrag], kPointerDrag, &Component::OnDrag);
}

// A click needs no drag and a release that bubbles to the same click target as the press, so
// sliding between two children of one button still clicks. While blocked the hit is null, so Up is
// delivered but no click. dragging_ is cleared only after OnEndDrag, whose data therefore still
// shows the drag.
void PointerSystem::Release(GameObject* hit) {
    // Decided before Up: an Up handler may remove the object under the pointer.
    const bool click =
        !dragging_ && !targets_[kSlotClick].IsNull() && BubbleId(hit, kPointerClick) == targets_[kSlotClick];
    down_ = false;
    Deliver(targets_[kSlotUp], kPointerUp, &Component::OnPointerUp);
    if (click) Deliver(targets_[kSlotClick], kPointerClick, &Component::OnPointerClick);
    if (dragging_) Deliver(targets_[kSlotEndDrag], kPointerEndDrag, &Component::OnEndDrag);
    dragging_ = false;
    targets_.fill(ObjectId{});
    pressed_ = {};
}

// Compares the bubbled targets, not the raw hits: moving between two children of one hover target
// gives neither Exit nor Enter.
void PointerSystem::UpdateHover(GameObject* hit) {
    const ObjectId target = BubbleId(hit, kHoverMask);
    if (target == hover_) return;
    const ObjectId old = hover_;
    hover_ = target;
    Deliver(old, kPointerExit, &Component::OnPointerExit);
    Deliver(target, kPointerEnter, &Component::OnPointerEnter);
}

// Disabled components do not count, so an object whose only interested component is off is passed
// over in favour of a parent.
GameObject* PointerSystem::Bubble(GameObject* from, unsigned mask) const {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (const auto& c : go.components())
            if ((c->PointerEvents() & mask) && c->isActiveAndEnabled()) return &go;
    }
    return nullptr;
}

ObjectId PointerSystem::BubbleId(GameObject* from, unsigned mask) const {
    GameObject* go = Bubble(from, mask);
    return go ? go->id() : ObjectId{};
}

PointerEventData PointerSystem::Data() const {
    return PointerEventData{position_, pressPosition_, delta_, pressed_, dragging_};
}

void PointerSystem::Deliver(ObjectId target, unsigned kind, Handler handler) {
    GameObject* go = engine_.world.Get(target);
    if (!go) return;
    // One snapshot for the whole delivery: every component called gets the same values, even if a
    // handler changes the pointer state.
    const PointerEventData data = Data();
    // Indexing, not iterators: a handler may add components or remove the object.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        if (!engine_.world.IsAlive(target)) return;
        Component& c = *go->components()[i];
        if ((c.PointerEvents() & kind) && c.isActiveAndEnabled()) (c.*handler)(data);
    }
}

}  // namespace engine
