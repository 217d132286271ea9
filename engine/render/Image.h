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
    // Nine-sliced by the borders the sprite's file gives: its corners and edges keep
    // `borderScale` canvas units per unit of the picture whatever `size` is (shared out when
    // `size` is too small for both sides), and its edges and centre stretch to fill the rest.
    // A sprite without borders is stretched whole. `preserveAspect` does not apply.
    bool sliced = false;
    float borderScale = 1;

    void Draw(DrawContext& context, const Affine& self, const Affine& parent) override;

private:
    Vec2 DrawnSize(DrawContext& context);
    AssetId measured_ = 0;
    Vec2 natural_;
    bool warnedOutsideCanvas_ = false;
};

}  // namespace engine
