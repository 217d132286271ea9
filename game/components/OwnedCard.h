#pragma once
#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"

// A collection card's picture of a character, on the picture's own object: in colour once the
// character is owned, in greys under a lock badge while it is still to be paid for.
class OwnedCard : public engine::DrawableOf<OwnedCard> {
public:
    int character = 1;  // 1 to 3
    engine::AssetId owned = 0;
    engine::AssetId locked = 0;
    engine::AssetId badge = 0;
    engine::Vec2 badgeSize{64, 64};
    engine::Vec3 badgeAt;  // in the picture's own space

    void Update() override;
    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;

private:
    bool locked_ = false;
};
