#pragma once
#include <functional>

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"
#include "engine/tween/TweenHandle.h"

// A press the game turns down, answered by sight in the frame it lands: `shaken` swings side
// to side for a moment and, with a `pointer` sprite, an arrow bobs beside what to use instead.
// It makes no sound and changes nothing the game keeps; the scene says when a press is turned
// down (a control switched off, an empty bank).
class Nudge : public engine::DrawableOf<Nudge> {
public:
    // True when a press on this object is turned down.
    std::function<bool()> refuses;
    // What shakes; its own object when empty.
    engine::Ref<engine::Transform> shaken;
    float distance = 22;  // the swing's reach, in its parent's units
    float duration = 0.4f;
    int swings = 4;
    // The arrow, drawn pointing along +x at `pointAt` (in this object's parent's space).
    engine::AssetId pointer = 0;
    engine::Vec2 pointerSize{150, 94};
    engine::Vec2 pointAt;
    float pointerTurn = 0;  // degrees, counter-clockwise
    float pointSeconds = 1.4f;

    // Shakes now; a shake under way starts again from its rest place.
    void Play();

    unsigned PointerEvents() const override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void Update() override;
    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;
    void OnCopied(const engine::CopyMap& map) override { shaken = map.Map(shaken); }

private:
    engine::Transform& Shaken();

    engine::TweenHandle shake_;
    engine::Vec3 rest_;
    float pointing_ = -1;  // seconds since the arrow showed; below 0 while it does not
};
