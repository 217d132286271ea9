/*
 * Splits a raster into a grid, keeps the cells with ink in or next to them as merged rectangles,
 * and turns those into textured triangles. Of works purely in the raster's pixels, so one result
 * serves any position, angle or tint. Triangles maps it onto a destination and appends to the
 * caller's lists.
 */
#include "backends/media/CoverMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Below this size, or covering more than this share, the quad is drawn whole.
constexpr int kLeastSide = 96;
constexpr float kWorthShare = 0.8f;

// The box is half open and may hang over the surface's edges, since Of asks for one pixel more on
// each side; it is clipped here.
bool AnyInk(const SDL_Surface& surface, int left, int top, int right, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, surface.h); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface.pixels) +
                                                                 y * surface.pitch);
        for (int x = std::max(left, 0); x < std::min(right, surface.w); ++x)
            if (row[x] >> 24) return true;
    }
    return false;
}

}  // namespace

std::vector<SDL_Rect> CoverMesh::Of(const SDL_Surface& surface) {
    std::vector<SDL_Rect> cover;
    if (surface.w < kLeastSide || surface.h < kLeastSide ||
        surface.format->format != SDL_PIXELFORMAT_ARGB8888)
        return cover;
    // Rounding up keeps the grid within kCells each way: a width of 100 gives cells of 7 pixels,
    // 15 across, the last only 2 wide.
    const int cw = (surface.w + kCells - 1) / kCells, ch = (surface.h + kCells - 1) / kCells;
    long covered = 0;
    for (int cy = 0; cy * ch < surface.h; ++cy) {
        const int top = cy * ch, bottom = std::min(top + ch, surface.h);
        for (int cx = 0; cx * cw < surface.w;) {
            if (!AnyInk(surface, cx * cw - 1, top - 1, (cx + 1) * cw + 1, bottom + 1)) {
                ++cx;
                continue;
            }
            // A run of inked cells along the row is one rectangle.
            const int first = cx;
            while (cx * cw < surface.w &&
                   AnyInk(surface, cx * cw - 1, top - 1, (cx + 1) * cw + 1, bottom + 1))
                ++cx;
            const SDL_Rect run{first * cw, top, std::min(cx * cw, surface.w) - first * cw, bottom - top};
            covered += static_cast<long>(run.w) * run.h;
            // The same run in the row above grows down instead.
            auto above = std::find_if(cover.begin(), cover.end(), [&](const SDL_Rect& r) {
                return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
            });
            // Only a run of equal x and width extends the rectangle above, so the rectangles stay
            // disjoint and no pixel is blended twice.
            if (above != cover.end())
                above->h += run.h;
            else
                cover.push_back(run);
        }
    }
    // For a 100 x 100 raster the list is dropped above 8000 covered pixels. A fully transparent
    // raster gives an empty list too.
    if (static_cast<float>(covered) >
        kWorthShare * static_cast<float>(surface.w) * static_cast<float>(surface.h))
        cover.clear();
    return cover;
}

void CoverMesh::Triangles(std::span<const SDL_Rect> cover, int w, int h, const SDL_FRect& dst, double degrees,
                          bool flipX, bool flipY, SDL_Color tint, std::vector<SDL_Vertex>& vertices,
                          std::vector<int>& indices) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
    const auto corner = [&](int px, int py) {
        const float u = static_cast<float>(px) / static_cast<float>(w);
        const float v = static_cast<float>(py) / static_cast<float>(h);
        // The position is mirrored while u and v are not, which flips the picture: with flipX, u =
        // 0.25 lands at 0.75 of dst's width. Subtracting the centre makes the rotation below turn
        // about it.
        const double x = dst.x + (flipX ? 1 - u : u) * dst.w - cx;
        const double y = dst.y + (flipY ? 1 - v : v) * dst.h - cy;
        vertices.push_back(
            {{static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c)}, tint, {u, v}});
    };
    for (const SDL_Rect& r : cover) {
        // Indices count from the vertices already in the list, so several sprites can share one
        // batch.
        const int first = static_cast<int>(vertices.size());
        corner(r.x, r.y);
        corner(r.x + r.w, r.y);
        corner(r.x + r.w, r.y + r.h);
        corner(r.x, r.y + r.h);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
    }
}

}  // namespace engine
