#pragma once
#include <cstdint>
#include <vector>

#include "backends/media/FontStack.h"
#include "backends/media/RichText.h"
#include "engine/render/DrawList.h"

namespace engine {

// One glyph of a laid out label: a code point of a face (a FontStack Id), its pen on the
// baseline in pixels from the label's corner, and the colour of a colour tag around it.
struct LaidGlyph {
    std::uint64_t font = 0;
    std::uint32_t codepoint = 0;
    int x = 0, y = 0;
    bool outline = false;  // drawn in the outline's colour, under every glyph that is not
    bool tinted = false;   // drawn in `tint`, not in the label's colour
    Color tint{};
};

// A label laid out: its outline's glyphs first, then its letters.
struct LaidText {
    std::vector<LaidGlyph> glyphs;
    int blockW = 0, blockH = 0, pad = 0;  // the text block; the label adds `pad` on each side
};

// Lays spans out in lines ('\n' breaks), each line aligned within the block, runs split
// wherever the glyph comes from another face of the stack and set on a common baseline.
class TextLayout {
public:
    // `scale` turns span sizes into pixels. Glyphs go where SDL_ttf would draw the runs.
    static LaidText Lay(const std::vector<TextSpan>& spans, float scale, int outline, TextAlign align,
                        FontStack& fonts, std::uint64_t frame);
    // The lines Compose would lay out, measured without drawing a glyph: each one's width, the
    // height it takes in the block and its largest font size, in pixels.
    struct LineSize {
        int width = 0, skip = 0, em = 0;
    };
    static std::vector<LineSize> Measure(const std::vector<TextSpan>& spans, float scale, FontStack& fonts,
                                         std::uint64_t frame);
};

}  // namespace engine
