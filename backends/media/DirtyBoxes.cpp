/*
 * Collects the changed areas of a frame into at most kMost boxes. Add rounds a rectangle out to
 * the cell grid, clips it to the bounds and appends it, then merges until no two boxes overlap and
 * the count is within the limit. Each merge removes one box, so the loop ends.
 */
#include "backends/media/DirtyBoxes.h"

#include <limits>

namespace engine {
namespace {

constexpr int kDirtyCell = 32;

std::uint64_t AreaOf(const SDL_Rect& r) {
    return static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
}

SDL_Rect Joined(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace

void DirtyBoxes::Add(const SDL_Rect& r, const SDL_Rect& bounds) {
    if (r.w <= 0 || r.h <= 0) return;
    // For example, x = 40 and w = 30 give left 32 and right 96.
    const int left = r.x / kDirtyCell * kDirtyCell, top = r.y / kDirtyCell * kDirtyCell;
    const int right = (r.x + r.w + kDirtyCell - 1) / kDirtyCell * kDirtyCell,
              bottom = (r.y + r.h + kDirtyCell - 1) / kDirtyCell * kDirtyCell;
    const SDL_Rect rounded{left, top, right - left, bottom - top};
    SDL_Rect box;
    if (!SDL_IntersectRect(&rounded, &bounds, &box)) return;
    // The array has one slot more than kMost, and Add leaves at most kMost boxes behind, so the
    // new one fits.
    boxes_[count_++] = box;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < count_ && !merged; ++i)
            for (std::size_t j = i + 1; j < count_ && !merged; ++j)
                if (SDL_HasIntersection(&boxes_[i], &boxes_[j])) {
                    Merge(i, j);
                    // The joined box may reach others that neither part touched, so the search
                    // starts over.
                    merged = true;
                }
        if (!merged && count_ > kMost) {
            std::size_t bi = 0, bj = 1;
            std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
            for (std::size_t i = 0; i < count_; ++i)
                for (std::size_t j = i + 1; j < count_; ++j) {
                    // No two boxes overlap by now, so the union is at least as large as the sum
                    // and the unsigned subtraction cannot wrap.
                    const std::uint64_t grows =
                        AreaOf(Joined(boxes_[i], boxes_[j])) - AreaOf(boxes_[i]) - AreaOf(boxes_[j]);
                    if (grows < least) least = grows, bi = i, bj = j;
                }
            Merge(bi, bj);
            merged = true;
        }
    }
}

void DirtyBoxes::Merge(std::size_t a, std::size_t b) {
    boxes_[a] = Joined(boxes_[a], boxes_[b]);
    boxes_[b] = boxes_[--count_];
}

std::uint64_t DirtyBoxes::Area() const {
    std::uint64_t sum = 0;
    for (const SDL_Rect& box : Boxes()) sum += AreaOf(box);
    return sum;
}

}  // namespace engine
