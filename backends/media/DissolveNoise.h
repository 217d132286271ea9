#pragma once
#include <cstdint>
#include <vector>

#include "backends/media/SdlHandles.h"

namespace engine {

// The dissolve material: pixels vanish where a fixed smooth noise lies below the dissolve
// amount, fading out over about a pixel and a half, with a thin bright orange band at the
// burning edge. Every raster samples one shared noise tile, so a dissolve needs no stepped
// copies: a raster's field is made once and each level is written from it.
class DissolveNoise {
public:
    static constexpr int kLevels = 256;
    // The quantised level of a dissolve amount: 0 intact .. kLevels fully gone.
    static int Level(float dissolve);
    // The noise over a raster of w x h pixels, one value a pixel (row by row), uniform over the square.
    struct Field {
        int w = 0, h = 0;
        std::vector<std::uint16_t> values;
    };
    static Field FieldFor(int w, int h);
    // Writes the rows `first` .. `first + count - 1` of `source` (ARGB8888, the field's size)
    // dissolved to `level` (1..kLevels) into `pixels` (ARGB8888 rows `pitch` bytes apart, the
    // first of them row `first`).
    static void Apply(const SDL_Surface& source, const Field& field, int level, void* pixels, int pitch,
                      int first, int count);
    // The pattern at texture coordinates (u, v) in [0,1]: uniform in [0,1) over the square.
    static float Value(float u, float v);
};

}  // namespace engine
