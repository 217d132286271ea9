#pragma once
#include <array>
#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectId.h"
#include "engine/platform/Backend.h"

namespace engine {

class Engine;
class GameObject;

// The primary pointer turned into events on objects, like a UI event system: UI
// elements are hit first (topmost first), then world colliders through the main camera.
// An event goes to the hit object if one of its components wants it, else to the
// nearest ancestor that does, per kind of event. Press targets are chosen at the press:
// Up, Drag and EndDrag go to them wherever the pointer is later.
class PointerSystem {
public:
    explicit PointerSystem(Engine& engine);
    PointerSystem(const PointerSystem&) = delete;
    PointerSystem& operator=(const PointerSystem&) = delete;

    // Frame step: the platform's inputs in order, then the ones injected since the last call.
    void Dispatch(const std::vector<PointerInput>& inputs);

    // The primary pointer in window pixels, origin bottom-left (its last known place).
    Vec2 position() const { return position_; }
    // Between a Down and its Up.
    bool isDown() const { return down_; }

    // Queues an input (window pixels, top-left origin) for the next Dispatch, after the platform's.
    void Inject(PointerInput input);

    // While blocked (an advert covers the game) presses, clicks, drags and hover reach no
    // object; the release of a press made before blocking still reaches its object.
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }

    // What a press at this point (window pixels, origin bottom-left) would hit; nullptr for
    // nothing, and while blocked.
    GameObject* RaycastAt(Vec2 positionBottomLeft);

    // Pointer travel (window pixels) from the press beyond which a press becomes a drag.
    static constexpr float kDragThreshold = 10;

private:
    using Handler = void (Component::*)(const PointerEventData&);
    enum Slot { kSlotUp, kSlotClick, kSlotBeginDrag, kSlotDrag, kSlotEndDrag, kSlotCount };

    void Process(const PointerInput& input);
    void Press(GameObject* hit);
    void MoveWhilePressed();
    void Release(GameObject* hit);
    void UpdateHover(GameObject* hit);
    // The object itself or its nearest ancestor with an active component wanting `mask`.
    GameObject* Bubble(GameObject* from, unsigned mask) const;
    ObjectId BubbleId(GameObject* from, unsigned mask) const;
    void Deliver(ObjectId target, unsigned kind, Handler handler);
    PointerEventData Data() const;

    Engine& engine_;
    std::vector<PointerInput> injected_;
    std::vector<PointerInput> injectedNow_;
    Vec2 position_;
    Vec2 pressPosition_;
    Vec2 delta_;
    ObjectId pressed_;
    std::array<ObjectId, kSlotCount> targets_{};
    ObjectId hover_;
    bool hasPosition_ = false;
    bool down_ = false;
    bool dragging_ = false;
    bool blocked_ = false;
};

}  // namespace engine
