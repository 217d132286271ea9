#pragma once
#include <SDL.h>

namespace engine {

// Where a raster has anything to draw and where it hides what is under it, in its pixels:
// `content` bounds the pixels that are not fully transparent, `opaque` is the largest
// rectangle of fully opaque pixels. Either may be empty (w = 0).
struct AlphaBounds {
    SDL_Rect content{0, 0, 0, 0};
    SDL_Rect opaque{0, 0, 0, 0};

    // Of an ARGB8888 surface.
    static AlphaBounds Of(const SDL_Surface& surface);
};

}  // namespace engine
