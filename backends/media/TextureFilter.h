#pragma once
#include <SDL.h>

namespace engine {

// Sets how `texture` is sampled. SDL sets the filter at once but draws its queue later, so
// what was queued with the old setting is drawn first.
inline void SetTextureFilter(SDL_Renderer* renderer, SDL_Texture* texture, SDL_ScaleMode mode) {
    SDL_ScaleMode now = mode;
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode) return;
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(texture, mode);
}

}  // namespace engine
