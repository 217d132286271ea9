#pragma once
#include "backends/media/RasterDiskCache.h"
#include "backends/media/SdlHandles.h"

namespace engine {

// The game's drink as a SIDE x SIDE icon, its drawing centred on transparent sides; null
// (logged) when the sprite cannot be read. Its drawing is kept in KEPT as a sprite's is.
SurfacePtr MakeWindowIcon(int side, const RasterDiskCache& kept);

}  // namespace engine
