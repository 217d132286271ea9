#pragma once
#include <SDL.h>

namespace engine {

// SDL_image, for what only it does here: rasterising SVG, decoding pictures other than the
// raster cache's, encoding PNG. On the desktop it is opened the first time one of these is
// asked for, so a later start, whose sprites all come from the raster cache, maps none of it
// (nor the TIFF, JPEG and WebP libraries Debian's build of it brings along); the web build
// links it. Every function is thread-safe; when the library cannot be opened each fails as
// SDL_image's own would, with SDL_GetError saying why.
class SdlImage {
public:
    static SDL_Surface* Load(SDL_RWops* source, bool close);
    static SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height);
    static int SavePng(SDL_Surface* surface, SDL_RWops* destination, bool close);
    // True once anything here has needed the library.
    static bool Opened();
};

}  // namespace engine
