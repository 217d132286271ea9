#include "game/components/TableShadow.h"

#include <algorithm>

#include "engine/render/DrawContext.h"

void TableShadow::Draw(engine::DrawContext& context, const engine::Affine& self, const engine::Affine&) {
    // Its own place is its object's resting point on the table; how far above that it is now
    // is how high the object is.
    const float height = std::max(0.0f, self.ty - tableY);
    const float k = reach > 0 ? std::min(height / reach, 1.0f) : 1.0f;
    const float scale = engine::Lerp(1, farScale, k);
    engine::DrawCommand c =
        context.Quad(engine::Affine::TRS({self.tx, tableY, self.tz}, 0, {scale, scale, 1}), size);
    c.texture = sprite;
    c.color = color;
    c.color.a *= engine::Lerp(1, farAlpha, k);
    context.Add(c);
}
