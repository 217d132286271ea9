/*
 * Answers a press with a sideways shake and, when a pointer sprite is set, a bobbing arrow.
 * OnPointerDown asks `refuses` and calls Play, which starts the shake as a tween and sets the
 * arrow's clock, pointing_, to 0. Update runs that clock and Draw turns it into the arrow's place
 * and alpha, so the arrow can outlast the shake.
 */
#include "game/components/Nudge.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/DrawContext.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kBobsPerSecond = 2.5f;
constexpr float kBob = 18;
constexpr float kFade = 0.25f;
}  // namespace

engine::Transform& Nudge::Shaken() {
    return shaken ? *shaken : transform();
}

unsigned Nudge::PointerEvents() const {
    return engine::kPointerDown;
}

void Nudge::OnPointerDown(const engine::PointerEventData&) {
    if (refuses && refuses()) Play();
}

void Nudge::Play() {
    engine::Transform& t = Shaken();
    // A shake cut short keeps the rest_ read when it began. Mid-swing, localPosition is off to one
    // side, and taking it as the rest place would let quick presses walk the object away.
    if (shake_.IsActive())
        shake_.Kill();
    else
        rest_ = t.localPosition;
    t.localPosition = rest_;
    if (pointer) pointing_ = 0;
    // A swing that dies away, drawn from a sine: the same every time, and no draw of the
    // game's random numbers.
    engine::Ref<engine::Transform> target(t);
    const engine::Vec3 rest = rest_;
    const float reach = distance, turns = static_cast<float>(swings);
    shake_ = engine::Tweens::Float(*this, 0, 1, duration,
                                   [target, rest, reach, turns](float p) {
                                       if (!target) return;
                                       // With distance 22 and 4 swings, p = 1/16 gives a sine of 1
                                       // and a swing of 22 * 15/16, about 20.6.
                                       const float swing = reach * (1 - p) * std::sin(kTau * turns * p);
                                       target->localPosition = rest + engine::Vec3{swing, 0, 0};
                                   })
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([target, rest] {
                     if (target) target->localPosition = rest;
                 });
}

void Nudge::Update() {
    if (pointing_ < 0) return;
    pointing_ += engine().time.delta;
    if (pointing_ >= pointSeconds) pointing_ = -1;
}

void Nudge::Draw(engine::DrawContext& context, const engine::Affine&, const engine::Affine& parent) {
    if (pointing_ < 0 || !pointer) return;
    // Bobs towards what it points at, and fades at the end.
    const float bob = kBob * 0.5f * (1 - std::cos(kTau * kBobsPerSecond * pointing_));
    const float turn = pointerTurn * kTau / 360;
    const engine::Vec2 along{std::cos(turn), std::sin(turn)};
    const engine::Vec2 at = pointAt + along * bob;
    const engine::Affine m = parent * engine::Affine::TRS({at.x, at.y, 0}, pointerTurn, engine::Vec3::One());
    engine::DrawCommand c = context.Quad(m, pointerSize);
    c.texture = pointer;
    // Opaque until the last kFade seconds: with pointSeconds 1.4, the alpha starts to fall at 1.15
    // s.
    c.color.a = std::clamp((pointSeconds - pointing_) / kFade, 0.0f, 1.0f);
    context.Add(c);
}
