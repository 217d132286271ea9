#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

// Places rectangles in a page of fixed size, row by row: each shelf is as tall as the first
// rectangle that opened it and takes later ones no taller, left to right. Rectangles are
// never freed one by one; a page is emptied whole.
class ShelfPacker {
public:
    ShelfPacker(int w, int h) : w_(w), h_(h) {}
    // Where a `w` x `h` rectangle goes; none when the page has no room left for it.
    std::optional<SDL_Rect> Insert(int w, int h);
    void Clear() { shelves_.clear(); }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    struct Shelf {
        int y, h, x;
    };
    int w_, h_;
    std::vector<Shelf> shelves_;
};

}  // namespace engine
