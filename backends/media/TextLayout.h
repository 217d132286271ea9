#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "backends/media/FontStack.h"
#include "backends/media/RichText.h"
#include "backends/media/SdlHandles.h"
#include "engine/render/DrawList.h"

namespace engine {

// A label drawn into surfaces: white glyphs (or baked colours), and their outline apart.
struct ComposedText {
    SurfacePtr fill, outline;             // outline is null without one
    int blockW = 0, blockH = 0, pad = 0;  // the text block; the surfaces add `pad` on each side
};

// Lays spans out in lines ('\n' breaks), each line aligned within the block, runs split
// wherever the glyph comes from another face of the stack and set on a common baseline.
class TextLayout {
public:
    // `scale` turns span sizes into pixels; `baked` is the colour of text outside colour
    // tags when any are present (otherwise that text stays white for tinting).
    static ComposedText Compose(const std::vector<TextSpan>& spans, float scale, int outline, TextAlign align,
                                std::optional<Color> baked, FontStack& fonts, std::uint64_t frame);
    // The lines Compose would lay out, measured without drawing a glyph: each one's width, the
    // height it takes in the block and its largest font size, in pixels.
    struct LineSize {
        int width = 0, skip = 0, em = 0;
    };
    static std::vector<LineSize> Measure(const std::vector<TextSpan>& spans, float scale, FontStack& fonts,
                                         std::uint64_t frame);
};

}  // namespace engine
