/*
 * Draws a locked figure and a badge at a character's sprite, and plays a short show when the lock
 * goes. Update polls the lock state each frame and spots the change from locked to open; Draw then
 * shows either the locked look or the badge flying off. A negative flown_ means no flight is under
 * way.
 */
#include "game/components/LockedLook.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/MenuUI_Unlock.h"

void LockedLook::Update() {
    // Advanced before the lock test, so a flight that begins in this update starts from 0.
    if (flown_ >= 0) {
        flown_ += engine().time.delta;
        if (flown_ >= badgeFlight) flown_ = -1;
    }
    const bool locked = MenuUI_Unlock::IsLocked(character);
    // known_ keeps the first update from counting as a change, as there is no earlier state to
    // compare with.
    if (known_ && locked_ && !locked) Unlocked();
    locked_ = locked;
    known_ = true;
}

void LockedLook::Unlocked() {
    flown_ = 0;
    if (burst) burst->EmitAt((transform().localPosition + badgeAt).xy(), burstCount);
    if (bounce) {
        engine::Transform& t = *bounce;
        // An earlier tween on this transform would overwrite the squashed starting scale.
        engine::Tweens::Kill(t);
        t.localScale = {0.86f, 1.16f, 1};
        engine::Tweens::Scale(t, engine::Vec3::One(), 0.8f).SetEase(engine::Ease::OutElastic);
    }
}

void LockedLook::Draw(engine::DrawContext& context, const engine::Affine& self, const engine::Affine&) {
    const auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!sprite || (!locked_ && flown_ < 0)) return;
    float lift = 0, grow = 1, alpha = 1, turn = 0;
    if (locked_) {
        engine::DrawCommand figure = context.Quad(self, sprite->size);
        figure.texture = lockedSprite;
        figure.color = sprite->color;
        // Works as an exclusive or: two flips cancel out.
        figure.flipX = figure.flipX != sprite->flipX;
        figure.dissolve = sprite->material.dissolve();
        context.Add(figure);
    } else {
        // Halfway, t is 0.5: the badge is 0.35 up, 1.45 times its size, turned by -15 and still
        // 0.75 opaque, since squaring t holds the fade back.
        const float t = flown_ / badgeFlight;
        lift = 0.7f * t;
        grow = 1 + 0.9f * t;
        alpha = 1 - t * t;
        turn = -30 * t;
    }
    const engine::Affine at =
        self * engine::Affine::TRS(badgeAt + engine::Vec3{0, lift, 0}, turn, {grow, grow, 1});
    engine::DrawCommand lock = context.Quad(at, badgeSize);
    lock.texture = badge;
    // The sprite's alpha and dissolve carry over, so the badge fades along with the character.
    lock.color = {1, 1, 1, alpha * sprite->color.a};
    lock.dissolve = sprite->material.dissolve();
    context.Add(lock);
}
