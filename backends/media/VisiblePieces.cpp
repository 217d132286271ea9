/*
 * Cuts a frame's rectangles down to what the opaque ones after them leave in view. Quads gathered
 * by Add wait until Solve walks them last to first, cutting each by the covers met so far and
 * storing the remains as one run in pieces_, which Pieces hands out. Clear has to come before the
 * next frame's quads, since Solve appends to its results without resetting them.
 */
#include "backends/media/VisiblePieces.h"

#include <algorithm>

namespace engine {
namespace {

// More pieces than this and the saving no longer pays for the calls.
constexpr std::size_t kMaxPieces = 12;
// The largest covers are the ones worth testing against.
constexpr std::size_t kMaxCovers = 24;

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

std::uint64_t PieceArea(const SDL_Rect& r) {
    return static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

void VisiblePieces::Clear() {
    quads_.clear();
    pieces_.clear();
    covers_.clear();
    filled_ = 0;
}

std::size_t VisiblePieces::Add(const SDL_Rect& fills, const SDL_Rect& opaque) {
    quads_.push_back({fills, opaque});
    return quads_.size() - 1;
}

// Splits each rectangle into at most four that don't overlap. {0,0,10,10} minus {2,3,4,5} leaves
// {0,0,10,3} above, {0,8,10,2} below, {0,3,2,5} left and {6,3,4,5} right: 80 pixels, which is 100
// less the 20 covered.
bool VisiblePieces::Subtract(std::span<const SDL_Rect> from, const SDL_Rect& cover) {
    scratch_.clear();
    for (const SDL_Rect& r : from) {
        SDL_Rect overlap;
        if (!SDL_IntersectRect(&r, &cover, &overlap)) {
            scratch_.push_back(r);
            continue;
        }
        // Bands above and below the cover, then the parts left and right of it.
        if (overlap.y > r.y) scratch_.push_back({r.x, r.y, r.w, overlap.y - r.y});
        if (overlap.y + overlap.h < r.y + r.h)
            scratch_.push_back({r.x, overlap.y + overlap.h, r.w, r.y + r.h - overlap.y - overlap.h});
        if (overlap.x > r.x) scratch_.push_back({r.x, overlap.y, overlap.x - r.x, overlap.h});
        if (overlap.x + overlap.w < r.x + r.w)
            scratch_.push_back(
                {overlap.x + overlap.w, overlap.y, r.x + r.w - overlap.x - overlap.w, overlap.h});
    }
    return scratch_.size() <= kMaxPieces;
}

void VisiblePieces::Solve() {
    // Back to front: each quad is cut by the covers of the quads drawn after it.
    for (std::size_t i = quads_.size(); i-- > 0;) {
        Quad& q = quads_[i];
        work_.clear();
        if (!Empty(q.fills)) work_.push_back(q.fills);
        for (const SDL_Rect& cover : covers_) {
            if (work_.empty()) break;
            // A refused cut leaves work_ as it was, so the quad is drawn larger than it need be
            // but loses nothing visible; later covers are still tried.
            if (Subtract(work_, cover)) work_.swap(scratch_);
        }
        q.first = static_cast<std::uint32_t>(pieces_.size());
        q.count = static_cast<std::uint32_t>(work_.size());
        pieces_.insert(pieces_.end(), work_.begin(), work_.end());
        for (const SDL_Rect& piece : work_) filled_ += PieceArea(piece);
        // Its own cover joins only after the quad is cut, or it would hide itself.
        if (Empty(q.opaque)) continue;
        if (covers_.size() < kMaxCovers) {
            covers_.push_back(q.opaque);
        } else {
            auto smallest = std::min_element(
                covers_.begin(), covers_.end(),
                [](const SDL_Rect& a, const SDL_Rect& b) { return PieceArea(a) < PieceArea(b); });
            // Dropping a cover is harmless to the picture: quads further back are only cut less.
            if (PieceArea(*smallest) < PieceArea(q.opaque)) *smallest = q.opaque;
        }
    }
}

bool VisiblePieces::Covered(const SDL_Rect& area) const {
    return std::any_of(covers_.begin(), covers_.end(),
                       [&](const SDL_Rect& cover) { return Contains(cover, area); });
}

std::span<const SDL_Rect> VisiblePieces::Pieces(std::size_t index) const {
    const Quad& q = quads_[index];
    // The span points into pieces_, so it holds only until the next Clear or Solve.
    return {pieces_.data() + q.first, q.count};
}

}  // namespace engine
