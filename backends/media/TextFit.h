#pragma once
#include <cstdint>
#include <vector>

#include "backends/media/FontStack.h"
#include "backends/media/RichText.h"

namespace engine {

// Makes a label fit its box: the whole text a little smaller, down to a least share of its
// size; what still does not fit loses the lines below the box and the end of each line too
// wide, which then ends in an ellipsis.
class TextFit {
public:
    struct Fitted {
        std::vector<TextSpan> spans;
        float share = 1;  // of the sizes asked for (and of the outline) the text is drawn at
    };
    // `spans` are laid out at `scale` (their sizes times it are pixels); the box and `outline`
    // (drawn around the text, 0 for none) are in pixels; `leastShare` is in (0, 1].
    static Fitted Fit(std::vector<TextSpan> spans, float scale, int boxW, int boxH, int outline,
                      float leastShare, FontStack& fonts, std::uint64_t frame);
};

}  // namespace engine
