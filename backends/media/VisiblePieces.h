#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Which parts of a frame's quads stay in view once the opaque quads drawn after them are
// laid on top, so that a software rasteriser fills each pixel about once. Quads are added
// in draw order with the rectangle they would fill and the part of it they hide; Solve then
// leaves each quad the pieces still seen (none: it is hidden). Past a dozen pieces a quad is
// left less cut. Keeps its storage from frame to frame.
class VisiblePieces {
public:
    void Clear();
    // Adds a quad; returns its index. `opaque` may be empty (w = 0).
    std::size_t Add(const SDL_Rect& fills, const SDL_Rect& opaque);
    void Solve();
    // What quad `index` fills when drawn whole.
    const SDL_Rect& Fills(std::size_t index) const { return quads_[index].fills; }
    // The pieces of quad `index` to draw, after Solve.
    std::span<const SDL_Rect> Pieces(std::size_t index) const;
    // True when one opaque quad hides all of `area`, after Solve.
    bool Covered(const SDL_Rect& area) const;
    // Pixels the pieces cover, after Solve.
    std::uint64_t FilledPixels() const { return filled_; }

private:
    struct Quad {
        SDL_Rect fills, opaque;
        std::uint32_t first = 0, count = 0;  // into pieces_
    };
    // `from` minus `cover` into scratch_; false when that would leave too many pieces.
    bool Subtract(std::span<const SDL_Rect> from, const SDL_Rect& cover);

    std::vector<Quad> quads_;
    std::vector<SDL_Rect> pieces_, covers_, work_, scratch_;
    std::uint64_t filled_ = 0;
};

}  // namespace engine
