/*
 * Scans an ARGB surface once, top to bottom, for two rectangles. Content grows to take in pixels
 * of nonzero alpha, while opaque comes from treating each row as the base of a histogram whose
 * column heights are runs of full-alpha pixels. A surface with no such pixels leaves the matching
 * rectangle empty.
 */
#include "backends/media/AlphaBounds.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

AlphaBounds AlphaBounds::Of(const SDL_Surface& surface) {
    AlphaBounds bounds;
    const int w = surface.w, h = surface.h;
    int left = w, right = -1, top = h, bottom = -1;
    // Opaque rows above each column, and a stack of rising heights: the largest rectangle
    // under a histogram, row by row.
    std::vector<int> run(static_cast<std::size_t>(w) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(w) + 1);
    int bestArea = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface.pixels) +
                                                                 y * surface.pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
            run[static_cast<std::size_t>(x)] = alpha == 0xff ? run[static_cast<std::size_t>(x)] + 1 : 0;
        }
        stack.clear();
        // The extra column at x = w has height 0 and empties the stack, so rectangles that reach
        // the right edge are measured too.
        for (int x = 0; x <= w; ++x) {
            const int height = x < w ? run[static_cast<std::size_t>(x)] : 0;
            while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= height) {
                const int tall = run[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                // The column left on the stack is the nearest lower one, so the rectangle starts
                // just after it. With heights 2, 3, 3, the last 3 is popped at x = 3 with column 0
                // below it: from = 1 and area = 3 * 2 = 6.
                const int from = stack.empty() ? 0 : stack.back() + 1;
                const int area = tall * (x - from);
                if (area > bestArea) {
                    bestArea = area;
                    bounds.opaque = {from, y - tall + 1, x - from, tall};
                }
            }
            if (x < w) stack.push_back(x);
        }
    }
    if (right >= left) bounds.content = {left, top, right - left + 1, bottom - top + 1};
    return bounds;
}

}  // namespace engine
