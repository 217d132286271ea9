#pragma once
#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"
#include "engine/render/Graphic.h"
#include "engine/render/Material.h"

namespace engine {

// A textured quad in the world, at the object's world position, rotation and scale.
// World sprites draw in ascending sortingOrder; ties in the order they were first enabled.
class SpriteRenderer : public DrawableOf<SpriteRenderer>, public Graphic {
public:
    AssetId sprite = 0;  // 0 draws a plain quad of `color`
    Vec2 size{1, 1};     // world units, before the transform's scale
    int sortingOrder = 0;
    bool flipX = false;
    Material material;  // this renderer's own; "_DissloveAmount" dissolves it

    void Draw(DrawContext& context, const Affine& self, const Affine& parent) override;
    int WorldOrder() const override { return sortingOrder; }
};

}  // namespace engine
