/*
 * Draws one SVG sprite to fit a square, taking the drawing from the disk cache when the file's
 * content and the pixel size match, and copies it into the middle of a transparent surface.
 */
#include "backends/sdl/WindowIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/media/ImageFile.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

namespace engine {

SurfacePtr MakeWindowIcon(int side, const RasterDiskCache& kept) {
    const std::filesystem::path file = Assets::FullPath(Assets::Id("sprites/game/drink.svg"));
    std::string bytes;
    if (!ImageFile::ReadBytes(file, bytes)) {
        Log::Warning("No window icon: cannot read {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    const Vec2 natural = ImageFile::NaturalSize(bytes, true);
    // The longer side fills the square: a 100 x 200 drawing at side 64 gives 0.32, so w is 32 and
    // h 64. A natural size without area gives 0, which skips the cache and the decoding and ends
    // in the second warning.
    const float fit =
        natural.x > 0 && natural.y > 0 ? static_cast<float>(side) / std::max(natural.x, natural.y) : 0;
    const int w = std::max(1, static_cast<int>(std::lround(natural.x * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(natural.y * fit)));
    const RasterDiskCache::Key key{RasterDiskCache::ContentHash(bytes), w, h};
    SurfacePtr drawing = fit > 0 ? kept.Load(key) : nullptr;
    if (!drawing && fit > 0) {
        drawing = ToArgb(ImageFile::Decode(bytes, true, w, h));
        if (drawing) kept.Store(key, *drawing);
    }
    SurfacePtr icon = MakeArgbSurface(side, side);
    if (!drawing || !icon) {
        Log::Warning("No window icon: cannot draw {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(icon.get(), nullptr, 0);
    // Blending onto the cleared pixels would darken half-transparent edges; this copies colour and
    // alpha unchanged.
    SDL_SetSurfaceBlendMode(drawing.get(), SDL_BLENDMODE_NONE);
    SDL_Rect at{(side - w) / 2, (side - h) / 2, w, h};
    SDL_BlitSurface(drawing.get(), nullptr, icon.get(), &at);
    return icon;
}

}  // namespace engine
