#pragma once
#include "backends/media/SdlHandles.h"

namespace engine {

// The dissolve material: pixels vanish where a fixed smooth noise pattern lies below the
// dissolve amount, with a thin bright orange band at the burning edge.
class DissolveNoise {
public:
    static constexpr int kSteps = 32;
    // The quantised step of a dissolve amount: 0 intact .. kSteps fully gone.
    static int Step(float dissolve);
    // A dissolved copy of an ARGB8888 surface at `step` (1..kSteps); null when out of memory.
    static SurfacePtr Apply(SDL_Surface& source, int step);
    // The pattern at texture coordinates (u, v) in [0,1]: uniform in [0,1) over the square.
    static float Value(float u, float v);
};

}  // namespace engine
