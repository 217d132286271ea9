#pragma once
#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"
#include "engine/render/Graphic.h"
#include "engine/render/Material.h"

namespace engine {

// A UI quad under a Canvas, in canvas units, drawn in hierarchy order. Outside a canvas it
// is not drawn (logged once).
class Image : public DrawableOf<Image>, public Graphic {
public:
    AssetId sprite = 0;  // 0 draws a plain rect of `color`
    Vec2 size{100, 100};
    bool raycastTarget = true;
    Material material;
    // Fits the sprite's own aspect inside `size`, centred, instead of stretching it.
    bool preserveAspect = false;

    void Draw(DrawContext& context, const Affine& self, const Affine& parent) override;

private:
    Vec2 DrawnSize(DrawContext& context);
    AssetId measured_ = 0;
    Vec2 natural_;
    bool warnedOutsideCanvas_ = false;
};

}  // namespace engine
