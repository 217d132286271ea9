#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>
#include <span>

#include "engine/math/Vector.h"

namespace engine {

// How far in from each side a picture keeps its look when it is drawn larger or smaller, in
// the picture's own units. A sprite file gives them on its <svg> tag (data-border-left, ...).
struct SliceBorder {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool Any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

// A picture with kept borders laid onto a quad in three columns and three rows: the outer
// ones at the corner scale (shared out when the quad is too small for both), the middle ones
// stretched to fill. Mirroring swaps the pieces' places as well as flipping each.
class NineSlice {
public:
    struct Piece {
        SDL_Rect src;   // in the raster
        SDL_FRect dst;  // device pixels
        bool exact;     // as large as its source: copied 1:1
    };
    // `quad` is where the whole picture goes; the raster is `rasterW` x `rasterH` pixels of a
    // picture `natural` units large, and the corners are drawn at `perUnit` device pixels per
    // unit across and down. With `snap` (an unturned quad) every cut lands on a whole pixel, so
    // neighbouring pieces meet without a seam.
    NineSlice(const SDL_FRect& quad, int rasterW, int rasterH, Vec2 natural, const SliceBorder& border,
              Vec2 perUnit, bool flipX, bool flipY, bool snap);

    std::span<const Piece> Pieces() const { return {pieces_.data(), count_}; }
    // Where the pixels of `raster` (a rectangle of the raster) land. Rounded inwards and kept a
    // texel clear of its edges, for what is opaque: what filtering reads there is inside it.
    SDL_Rect MapInside(const SDL_Rect& raster) const;
    // Rounded outwards with a pixel to spare for filtering, for what has anything to draw.
    SDL_Rect MapAround(const SDL_Rect& raster) const;

private:
    // Cuts along one side: dst[0..3] in device pixels, src[0..3] in raster pixels.
    struct Axis {
        std::array<float, 4> dst{};
        std::array<int, 4> src{};
        bool flipped = false;
        float Map(float s) const;
    };
    static Axis Lay(float start, float length, int raster, float natural, float before, float after, float perUnit,
                    bool flipped, bool snap);

    Axis x_, y_;
    std::array<Piece, 9> pieces_{};
    std::size_t count_ = 0;
};

}  // namespace engine
