#include "backends/media/ShelfPacker.h"

namespace engine {

// A shelf may take rectangles down to this share of its height; shorter ones would waste
// the rest of it, and open a shelf of their own while the page has room.
constexpr int kLeastShareOfShelf = 2;  // one half

std::optional<SDL_Rect> ShelfPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > w_ || h > h_) return std::nullopt;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.h >= h && shelf.x + w <= w_ && (!best || shelf.h < best->h)) best = &shelf;
    const int bottom = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
    // A much taller shelf is used only when no new one fits below the others.
    if ((!best || best->h > h * kLeastShareOfShelf) && bottom + h <= h_) {
        shelves_.push_back({bottom, h, 0});
        best = &shelves_.back();
    }
    if (!best) return std::nullopt;
    const SDL_Rect placed{best->x, best->y, w, h};
    best->x += w;
    return placed;
}

}  // namespace engine
