#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// One thing to draw, in window pixels (x right, y down). Quads are given by their
// centre, size and clockwise rotation; the whole texture fills the quad.
struct DrawCommand {
    enum class Kind : unsigned char {
        Sprite,    // texture (or a plain quad when texture is 0), tinted by color
        Text,      // text laid out in the w x h box around (x, y)
        ClipPush,  // intersect the clip with the axis-aligned box around (x, y)
        ClipPop,
    };
    Kind kind = Kind::Sprite;
    AssetId texture = 0;
    float x = 0, y = 0, w = 0, h = 0;
    float rotation = 0;
    Color color = Color::White();
    bool flipX = false;
    float dissolve = 0;  // 0 intact .. 1 fully dissolved (material parameter)
    // Sprite only: above 0, the texture is nine-sliced by the borders its file gives, its kept
    // parts drawn at this many pixels per unit of the picture (across, down) and the rest
    // stretched to fill the quad. A texture without borders is stretched whole, as at 0.
    Vec2 slice{0, 0};
    // Text only: the label's string lives until the frame is presented.
    const std::string* text = nullptr;
    float fontSize = 0;  // pixels
    // Above 0: text too large for its w x h box is drawn smaller, down to this many pixels, and
    // what still does not fit is cut short with an ellipsis. At 0 text may overflow its box.
    float minFontSize = 0;
    float unitScale = 1;  // pixels per unit of the label's own sizes (a rich <size=N> tag)
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool richText = true;
    Color outline = Color::Black(0);
    float outlineWidth = 0;  // pixels
};

// A whole frame. Kept by the engine between frames so that building it does not allocate.
struct DrawList {
    Color clear = Color::Black();
    Rect viewport;  // the letterboxed portrait area, window pixels, top-left origin
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace engine
