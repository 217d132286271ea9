/*
 * Builds one quad from the sprite's transform, size, colour and dissolve, and adds it to the draw
 * context.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawContext.h"

namespace engine {

void SpriteRenderer::Draw(DrawContext& context, const Affine& self, const Affine&) {
    DrawCommand c = context.Quad(self, size);
    c.texture = sprite;
    c.color = color;
    // A second flip cancels the first.
    c.flipX = c.flipX != flipX;
    c.dissolve = material.dissolve();
    context.Add(c);
}

}  // namespace engine
