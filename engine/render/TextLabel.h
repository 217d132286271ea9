#pragma once
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawableOf.h"
#include "engine/render/Graphic.h"

namespace engine {

// A line or block of text laid out in a box around the object. Works in the world (world
// units, ordered by sortingOrder like sprites) and under a Canvas (canvas units, hierarchy
// order). The backend shapes it: rich-text tags b, i, color and size; Latin, Cyrillic, CJK.
class TextLabel : public DrawableOf<TextLabel>, public Graphic {
public:
    std::string text;
    float fontSize = 36;  // world or canvas units, like size
    // Above 0: text that does not fit `size` at `fontSize` shrinks down to this size, and what
    // still does not fit ends in an ellipsis. At 0 the text may overflow its box.
    float minFontSize = 0;
    Vec2 size{400, 100};  // the layout box
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool richText = true;
    bool raycastTarget = false;
    Color outline = Color::Black(0);
    float outlineWidth = 0;  // same units as fontSize
    int sortingOrder = 0;    // world labels only

    // Replaces the text; nothing happens when it is the same.
    void SetText(std::string_view value);
    // The number in decimal, written into the existing string (no allocation once it has room).
    void SetNumber(long long value);

    void Draw(DrawContext& context, const Affine& self, const Affine& parent) override;
    int WorldOrder() const override { return sortingOrder; }
};

}  // namespace engine
