/*
 * Cuts a raster into three columns and three rows and lays them over a quad, the corners keeping
 * their scale while the middle stretches. Lay finds the cuts along one axis, in the raster and on
 * the target, and the constructor crosses both axes into at most nine pieces. Map carries a raster
 * position through the same cuts, and MapInside and MapAround build whole-pixel rectangles from
 * it. Cuts are stored unflipped; mirroring comes last.
 */
#include "backends/sdl/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace engine {

// For start 10, length 100, raster 64, natural 32, borders of 8 and perUnit 2, the raster scale is
// 2, so src is {0, 16, 48, 64} and dst is {10, 26, 94, 110}.
NineSlice::Axis NineSlice::Lay(float start, float length, int raster, float natural, float before, float after,
                               float perUnit, bool flipped, bool snap) {
    Axis axis;
    axis.flipped = flipped;
    float d0 = start, d3 = start + length;
    if (snap) {
        d0 = std::round(d0);
        d3 = std::round(d3);
    }
    const float rasterScale = natural > 0 ? static_cast<float>(raster) / natural : 0;
    const int s1 = std::clamp(static_cast<int>(std::lround(before * rasterScale)), 0, raster);
    // The lower bound s1 keeps wide borders from overlapping: in a raster of 10, two borders of 6
    // pixels give s1 = s2 = 6 and no middle.
    const int s2 = std::clamp(raster - static_cast<int>(std::lround(after * rasterScale)), s1, raster);
    // A corner covers as many pixels as the raster gives it when the raster is made at the corner
    // scale, so it is copied 1:1.
    const float ratio = rasterScale > 0 ? perUnit / rasterScale : 0;
    float lo = static_cast<float>(s1) * ratio, hi = static_cast<float>(raster - s2) * ratio;
    const float total = d3 - d0;
    if (lo + hi > total) {
        // Corners too big for the quad shrink in proportion: 30 and 10 in a length of 20 become 15
        // and 5.
        const float share = lo + hi > 0 ? total / (lo + hi) : 0;
        lo *= share;
        hi *= share;
    }
    float d1 = d0 + lo, d2 = d3 - hi;
    if (snap) {
        // Neighbouring pieces share these rounded edges, so they meet without a gap, and the
        // clamps keep the edges in order.
        d1 = std::min(std::round(d1), d3);
        d2 = std::clamp(std::round(d2), d1, d3);
    }
    axis.dst = {d0, d1, d2, d3};
    axis.src = {0, s1, s2, raster};
    return axis;
}

float NineSlice::Axis::Map(float s) const {
    // Finds the segment holding s, stepping over empty ones; a position right on a cut belongs to
    // the segment before it.
    std::size_t k = 0;
    while (k < 2 && (s > static_cast<float>(src[k + 1]) || src[k + 1] == src[k])) ++k;
    const float from = static_cast<float>(src[k]), to = static_cast<float>(src[k + 1]);
    const float t = to > from ? std::clamp((s - from) / (to - from), 0.0f, 1.0f) : 0.0f;
    const float d = dst[k] + t * (dst[k + 1] - dst[k]);
    // Mirrors within the quad: with ends 10 and 110, 26 becomes 94.
    return flipped ? dst[0] + dst[3] - d : d;
}

NineSlice::NineSlice(const SDL_FRect& quad, int rasterW, int rasterH, Vec2 natural, const SliceBorder& border,
                     Vec2 perUnit, bool flipX, bool flipY, bool snap)
    : x_(Lay(quad.x, quad.w, rasterW, natural.x, border.left, border.right, perUnit.x, flipX, snap)),
      y_(Lay(quad.y, quad.h, rasterH, natural.y, border.top, border.bottom, perUnit.y, flipY, snap)) {
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const int sw = x_.src[column + 1] - x_.src[column], sh = y_.src[row + 1] - y_.src[row];
            const float dw = x_.dst[column + 1] - x_.dst[column], dh = y_.dst[row + 1] - y_.dst[row];
            // A border of zero or a squeezed-out middle makes no piece, so fewer than nine may be
            // stored.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            float dx = x_.dst[column], dy = y_.dst[row];
            // The piece's far edge becomes its near one: 16 wide at 10, in a quad from 10 to 110,
            // moves to 94.
            if (flipX) dx = x_.dst[0] + x_.dst[3] - dx - dw;
            if (flipY) dy = y_.dst[0] + y_.dst[3] - dy - dh;
            const bool exact = snap && dw == static_cast<float>(sw) && dh == static_cast<float>(sh);
            pieces_[count_++] = {{x_.src[column], y_.src[row], sw, sh}, {dx, dy, dw, dh}, exact};
        }
    }
}

// Leaves out one raster pixel on each side, then rounds inwards, so 20.4 to 30.2 gives 21 to 30. A
// raster rectangle no more than 2 wide or high has nothing left inside.
SDL_Rect NineSlice::MapInside(const SDL_Rect& raster) const {
    if (raster.w <= 2 || raster.h <= 2) return {0, 0, 0, 0};
    // A flip swaps which end is smaller, hence the min and max below.
    const float x0 = x_.Map(static_cast<float>(raster.x + 1)), x1 = x_.Map(static_cast<float>(raster.x + raster.w - 1));
    const float y0 = y_.Map(static_cast<float>(raster.y + 1)), y1 = y_.Map(static_cast<float>(raster.y + raster.h - 1));
    const int left = static_cast<int>(std::ceil(std::min(x0, x1))), right = static_cast<int>(std::floor(std::max(x0, x1)));
    const int top = static_cast<int>(std::ceil(std::min(y0, y1))), bottom = static_cast<int>(std::floor(std::max(y0, y1)));
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

// The outward counterpart: rounds away from the area and adds a pixel, so 20.4 to 30.2 gives 19 to
// 32, then cuts the result to the quad's own whole-pixel bounds.
SDL_Rect NineSlice::MapAround(const SDL_Rect& raster) const {
    if (raster.w <= 0 || raster.h <= 0) return {0, 0, 0, 0};
    const float x0 = x_.Map(static_cast<float>(raster.x)), x1 = x_.Map(static_cast<float>(raster.x + raster.w));
    const float y0 = y_.Map(static_cast<float>(raster.y)), y1 = y_.Map(static_cast<float>(raster.y + raster.h));
    const int left = std::max(static_cast<int>(std::floor(std::min(x0, x1))) - 1, static_cast<int>(std::floor(x_.dst[0])));
    const int right = std::min(static_cast<int>(std::ceil(std::max(x0, x1))) + 1, static_cast<int>(std::ceil(x_.dst[3])));
    const int top = std::max(static_cast<int>(std::floor(std::min(y0, y1))) - 1, static_cast<int>(std::floor(y_.dst[0])));
    const int bottom = std::min(static_cast<int>(std::ceil(std::max(y0, y1))) + 1, static_cast<int>(std::ceil(y_.dst[3])));
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

}  // namespace engine
