#include "app/KeyName.h"

#include <SDL_keyboard.h>

std::optional<std::string> CanonicalKeyName(std::string_view name) {
    // SDL's tables need no SDL_Init, so this works headless and before any window.
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    return std::string(SDL_GetKeyName(key));
}
