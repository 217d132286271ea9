/*
 * Cuts a raster into at most nine pieces along its border lines and draws them at another size.
 * Lay finds the cuts along one side, the constructor crosses the cuts of both sides into source
 * and target rectangles, and Compose copies or stretches those pieces onto a new surface.
 */
#include "backends/media/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace engine {

NineSlice::Axis NineSlice::Lay(int length, int raster, float natural, float before, float after) {
    // With no natural size both borders come to 0 pixels and the whole raster stretches as the
    // middle. A raster of 40 for a natural 20 with borders 5 and 5 is cut at 0, 10, 30, 40; laid
    // out to 100, at 0, 10, 90, 100.
    const float perUnit = natural > 0 ? static_cast<float>(raster) / natural : 0;
    const int s1 = std::clamp(static_cast<int>(std::lround(before * perUnit)), 0, raster);
    // Never before s1, so overlapping borders leave an empty middle and not a negative one.
    const int s2 = std::clamp(raster - static_cast<int>(std::lround(after * perUnit)), s1, raster);
    int lo = s1, hi = raster - s2;
    if (lo + hi > length) {
        // Borders of 10 and 20 in a length of 10 become 3 and 7; hi takes the rest, so rounding
        // leaves no gap.
        lo = static_cast<int>(std::lround(static_cast<double>(length) * lo / (lo + hi)));
        hi = length - lo;
    }
    Axis axis;
    axis.dst = {0, lo, length - hi, length};
    axis.src = {0, s1, s2, raster};
    return axis;
}

NineSlice::NineSlice(int w, int h, int rasterW, int rasterH, Vec2 natural, const SliceBorder& border) {
    const Axis x = Lay(w, rasterW, natural.x, border.left, border.right);
    const Axis y = Lay(h, rasterH, natural.y, border.top, border.bottom);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const SDL_Rect src{x.src[column], y.src[row], x.src[column + 1] - x.src[column],
                               y.src[row + 1] - y.src[row]};
            const SDL_Rect dst{x.dst[column], y.dst[row], x.dst[column + 1] - x.dst[column],
                               y.dst[row + 1] - y.dst[row]};
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) pieces_[count_++] = {src, dst};
        }
    }
}

SurfacePtr NineSlice::Compose(SDL_Surface& corners, int w, int h, Vec2 natural, const SliceBorder& border) {
    SurfacePtr out = MakeArgbSurface(w, h);
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, 0);
    // Copies alpha as it is instead of blending it; the mode stays set on the caller's surface.
    SDL_SetSurfaceBlendMode(&corners, SDL_BLENDMODE_NONE);
    const NineSlice layout(w, h, corners.w, corners.h, natural, border);
    for (const Piece& piece : layout.Pieces()) {
        SDL_Rect src = piece.src, dst = piece.dst;
        // Filtering reads only inside the piece, so a stretched edge meets its corners exactly.
        if (src.w == dst.w && src.h == dst.h)
            SDL_BlitSurface(&corners, &src, out.get(), &dst);
        else
            SDL_SoftStretchLinear(&corners, &src, out.get(), &dst);
    }
    return out;
}

}  // namespace engine
