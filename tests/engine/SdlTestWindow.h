#pragma once
#include <SDL.h>

#include <cstdlib>

namespace sdl_test {

// Tests must not make a sound: OpenAL Soft mixes into nothing, in real time, unless the
// machine asks for another driver.
inline const bool kNullAudioDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Whether there is a display to open a window on (tests skip without one).
inline bool HaveVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace sdl_test
