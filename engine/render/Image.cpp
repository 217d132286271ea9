#include "engine/render/Image.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"

namespace engine {

Vec2 Image::DrawnSize(DrawContext& context) {
    if (!preserveAspect || sliced || sprite == 0) return size;
    if (measured_ != sprite) {
        natural_ = context.device().TextureSize(sprite);
        // An unknown size is asked again next frame (the texture may still be loading).
        measured_ = natural_.x > 0 && natural_.y > 0 ? sprite : 0;
    }
    if (measured_ == 0 || size.y <= 0) return size;
    const float aspect = natural_.x / natural_.y;
    if (size.x / size.y > aspect) return {size.y * aspect, size.y};
    return {size.x, size.x / aspect};
}

void Image::Draw(DrawContext& context, const Affine& self, const Affine&) {
    if (!context.ui()) {
        if (!warnedOutsideCanvas_)
            Log::Warning("Image on '{}' is not under a Canvas and is not drawn", gameObject().name());
        warnedOutsideCanvas_ = true;
        return;
    }
    DrawCommand c = context.Quad(self, DrawnSize(context));
    c.texture = sprite;
    c.color = color;
    c.dissolve = material.dissolve();
    if (sliced && sprite != 0) {
        const Vec2 scale = self.Scale();
        c.slice = {borderScale * scale.x * context.pixelsPerUnit(),
                   borderScale * scale.y * context.pixelsPerUnit()};
    }
    // A see-through image still catches the pointer; it just has nothing to draw.
    if (color.a > 0) context.Add(c);
    if (raycastTarget) context.AddHit(objectId(), c);
}

}  // namespace engine
