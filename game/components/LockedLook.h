#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"
#include "engine/render/ParticleSystem.h"

// A character still to be paid for looks it: over the sprite on its own object it draws the
// figure in dark, cool greys with a lock badge on the chest. When the last coin is paid while
// it is shown, the badge flies off, stars burst where it was and the figure bounces.
class LockedLook : public engine::DrawableOf<LockedLook> {
public:
    int character = 1;                 // the character's number, 1 to 3
    engine::AssetId lockedSprite = 0;  // drawn at the sprite's size, following its every move
    engine::AssetId badge = 0;
    engine::Vec2 badgeSize{1, 1};
    engine::Vec3 badgeAt;  // in the sprite's own space
    int sortingOrder = 0;  // the sprite's; drawn just after it
    // Beside it on the sprite's object: stars from the badge at the unlock.
    engine::Ref<engine::ParticleSystem> burst;
    int burstCount = 20;
    // What bounces at the unlock (not the sprite, which its animations key).
    engine::Ref<engine::Transform> bounce;
    float badgeFlight = 0.55f;  // seconds

    bool locked() const { return locked_; }

    void Update() override;
    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;
    int WorldOrder() const override { return sortingOrder; }
    void OnCopied(const engine::CopyMap& map) override {
        burst = map.Map(burst);
        bounce = map.Map(bounce);
    }

private:
    void Unlocked();

    bool known_ = false;
    bool locked_ = false;
    float flown_ = -1;  // seconds since the badge flew off; below 0 while it does not fly
};
