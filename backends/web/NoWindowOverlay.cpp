#include "backends/media/WindowOverlay.h"

namespace engine {

// The web build leaves the developer panels out (and ImGui with them).
std::unique_ptr<WindowOverlay> MakeWindowOverlay(SDL_Window*, SDL_Renderer*) {
    return nullptr;
}

}  // namespace engine
