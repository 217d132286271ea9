#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/ClipArea.h"

namespace engine {

struct PointerEventData;

// A UI scroll list. Dragging moves `content` with the pointer (in canvas units); on release
// it keeps its speed and slows down (unscaled time, so lists scroll while the game is
// paused); dragged past an end it stretches and springs back. Content's authored local
// position shows the start of the list (its top, or its left edge); it scrolls up by at
// most contentHeight - viewportSize.y and left by at most contentWidth - viewportSize.x.
// The view clips its descendants to viewportSize itself (no Mask needed). Put a
// raycast-target Image on its object so that drags on empty space reach it; items that
// take drags themselves hand them over by calling OnBeginDrag, OnDrag and OnEndDrag.
class ScrollView : public ComponentOf<ScrollView>, public ClipArea {
public:
    Ref<Transform> content;
    Vec2 viewportSize{600, 800};  // canvas units, centred on the object; also the clip
    bool vertical = true;
    bool horizontal = false;
    float contentHeight = 0;
    float contentWidth = 0;
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed is multiplied by this each second
    float elasticity = 0.1f;          // seconds to spring back from past an end

    // Content speed after release, canvas units per second.
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    unsigned PointerEvents() const override { return kPointerBeginDrag | kPointerDrag | kPointerEndDrag; }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    Vec2 ClipSize() const override { return viewportSize; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCopied(const CopyMap& map) override;

private:
    // Captures content's start position the first time it is seen (again if content changes).
    bool Track();
    // The range content's local position may take on one axis (0 = x, 1 = y).
    void Limits(int axis, float& low, float& high) const;
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }

    ObjectId tracked_;
    Vec2 start_;
    Vec2 dragFrom_, dragMoved_;
    Vec2 previous_;
    Vec2 velocity_;
    bool dragging_ = false;
};

}  // namespace engine
