#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "backends/media/NineSlice.h"
#include "backends/media/SdlHandles.h"
#include "engine/math/Vector.h"

namespace engine {

// Reading sprite files: sizes from headers (no rasterising) and decoding into surfaces.
// Every function is thread-safe.
class ImageFile {
public:
    static bool IsSvg(const std::filesystem::path& path);
    // The whole file into `out`; false (SDL_GetError says why) when it cannot be read.
    static bool ReadBytes(const std::filesystem::path& path, std::string& out);
    // Natural size in the image's own units: an SVG's width/height (or viewBox), a PNG's
    // header, other formats by decoding. {0,0} when unknown.
    static Vec2 NaturalSize(std::string_view bytes, bool svg);
    // The borders an SVG keeps when it is nine-sliced: data-border-left, -right, -top and
    // -bottom on its <svg> tag, in its own units. None for other formats or a value that is not a
    // number of at least 0.
    static SliceBorder Border(std::string_view bytes, bool svg);
    // A surface of the image; an SVG is rasterised to fill width x height exactly (its
    // drawing stretched if the aspect differs). Null (SDL_GetError says why) when it cannot be decoded.
    static SurfacePtr Decode(std::string_view bytes, bool svg, int width, int height);
};

}  // namespace engine
