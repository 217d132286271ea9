#pragma once
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

namespace engine {
class DrawContext;
}

// How a popping word of the run looks: bold, outlined, faded as one with its outline.
struct OutlinedWord {
    float fontSize = 104;
    engine::Color color = engine::Color::White();
    engine::Color outline = engine::Color::Rgb(0x2b2140);
    float outlineWidth = 10;
    float minFontScale = 1;  // how far a word too wide for its box may shrink, of fontSize

    // Draws TEXT (kept by the caller until the frame is drawn) in a BOX of local units at m.
    void Draw(engine::DrawContext& context, const engine::Affine& m, engine::Vec2 box,
              const std::string& text, float alpha) const;
};
