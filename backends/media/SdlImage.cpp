/*
 * Forwards three image calls to SDL_image through function pointers kept in one table. TheLibrary
 * fills the table on the first call, from the linked functions on the web or from a library opened
 * at run time elsewhere. A missing function becomes an SDL error and a failed result.
 */
#include "backends/media/SdlImage.h"

#include <SDL_image.h>

#include <atomic>
#include <string>

namespace engine {
namespace {

// Kept apart from the table so that Opened can answer without opening the library itself.
std::atomic<bool> opened{false};

struct Library {
    decltype(&IMG_Load_RW) load = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
    decltype(&IMG_SavePNG_RW) savePng = nullptr;
    std::string error;  // why a function is missing
};

#ifdef __EMSCRIPTEN__
Library Open() {
    return {IMG_Load_RW, IMG_LoadSizedSVG_RW, IMG_SavePNG_RW, {}};
}
#else
// Leaves out null when the name is not found and keeps the reason; a later failure replaces an
// earlier one.
template <class Function>
void Bind(void* handle, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    if (!out) error = SDL_GetError();
}

Library Open() {
    Library library;
    void* const handle = SDL_LoadObject(SIPTOSS_SDL_IMAGE_LIBRARY);
    if (!handle) {
        library.error = SDL_GetError();
        return library;
    }
    // Bound one by one, so a library lacking one function still serves the others. The handle is
    // never unloaded, which keeps the pointers valid.
    Bind(handle, "IMG_Load_RW", library.load, library.error);
    Bind(handle, "IMG_LoadSizedSVG_RW", library.loadSizedSvg, library.error);
    Bind(handle, "IMG_SavePNG_RW", library.savePng, library.error);
    return library;
}
#endif

// Opened once, on first use, and kept to the end.
const Library& TheLibrary() {
    // A local static is initialised once even when several threads arrive together. The flag is
    // set after a failed attempt too.
    static const Library library = Open();
    opened.store(true, std::memory_order_relaxed);
    return library;
}

bool Missing(const Library& library, const void* function) {
    if (function) return false;
    SDL_SetError("no image library: %s", library.error.c_str());
    return true;
}

}  // namespace

SDL_Surface* SdlImage::Load(SDL_RWops* source, bool close) {
    const Library& library = TheLibrary();
    if (Missing(library, reinterpret_cast<const void*>(library.load))) {
        // The source is closed on this path as well, so a caller that passed close never has to
        // free it.
        if (close) SDL_RWclose(source);
        return nullptr;
    }
    return library.load(source, close ? 1 : 0);
}

SDL_Surface* SdlImage::LoadSizedSvg(SDL_RWops* source, int width, int height) {
    const Library& library = TheLibrary();
    // Unlike Load, there is no close option here: the source remains the caller's to close.
    if (Missing(library, reinterpret_cast<const void*>(library.loadSizedSvg))) return nullptr;
    return library.loadSizedSvg(source, width, height);
}

int SdlImage::SavePng(SDL_Surface* surface, SDL_RWops* destination, bool close) {
    const Library& library = TheLibrary();
    if (Missing(library, reinterpret_cast<const void*>(library.savePng))) {
        if (close) SDL_RWclose(destination);
        return -1;
    }
    return library.savePng(surface, destination, close ? 1 : 0);
}

bool SdlImage::Opened() {
    return opened.load(std::memory_order_relaxed);
}

}  // namespace engine
