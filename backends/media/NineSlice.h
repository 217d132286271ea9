#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>
#include <span>

#include "backends/media/SdlHandles.h"
#include "engine/math/Vector.h"

namespace engine {

// How far in from each side a picture keeps its look when it is drawn larger or smaller, in
// the picture's own units. A sprite file gives them on its <svg> tag (data-border-left, ...).
struct SliceBorder {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool Any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

// A raster of a picture with kept borders laid out at another size, in three columns and
// three rows: the outer ones copied 1:1 (shared out when the size is too small for both), the
// middle ones stretched to fill. Every cut lands on a whole pixel, so the pieces meet without a seam.
class NineSlice {
public:
    struct Piece {
        SDL_Rect src;  // in the raster at the corner scale
        SDL_Rect dst;  // in the laid-out raster
    };
    // The raster is `rasterW` x `rasterH` pixels of a picture `natural` units large; it is laid
    // out to `w` x `h` pixels.
    NineSlice(int w, int h, int rasterW, int rasterH, Vec2 natural, const SliceBorder& border);

    std::span<const Piece> Pieces() const { return {pieces_.data(), count_}; }
    // `corners` (an ARGB8888 raster, the picture at the corner scale) laid out to `w` x `h`;
    // null when no surface can be made.
    static SurfacePtr Compose(SDL_Surface& corners, int w, int h, Vec2 natural, const SliceBorder& border);

private:
    // Cuts along one side: dst[0..3] in the laid-out raster, src[0..3] in the corner raster.
    struct Axis {
        std::array<int, 4> dst{}, src{};
    };
    static Axis Lay(int length, int raster, float natural, float before, float after);

    std::array<Piece, 9> pieces_{};
    std::size_t count_ = 0;
};

}  // namespace engine
