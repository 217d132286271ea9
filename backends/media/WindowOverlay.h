#pragma once
#include <SDL.h>

#include <memory>

#include "engine/debug/DebugOverlay.h"

namespace engine {

// The developer panels over the window, as the window drives them.
class WindowOverlay : public DebugOverlay {
public:
    // Every window event passes here first. True when it is the overlay's alone: the pointer
    // or a key on a shown panel. A press the game took stays the game's until it is released.
    virtual bool TakeEvent(const SDL_Event& event) = 0;
    // Draws the shown panels onto the renderer's frame, before it is presented.
    virtual void Draw() = 0;
};

// The window's overlay; none (null) where the build has no panels, as on the web.
std::unique_ptr<WindowOverlay> MakeWindowOverlay(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace engine
