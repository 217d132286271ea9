#pragma once
#include "backends/media/SdlHandles.h"

namespace engine {

// The game's drink as a SIDE x SIDE icon, its drawing centred on transparent sides; null
// (logged) when the sprite cannot be read.
SurfacePtr MakeWindowIcon(int side);

}  // namespace engine
