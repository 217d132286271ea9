#pragma once
// The OpenAL extensions the mixer uses. OpenAL Soft declares them in its extension header; the
// browser's OpenAL ships no such header but knows the same names and values.
#ifdef __EMSCRIPTEN__
#include <AL/alc.h>

#define ALC_HRTF_SOFT 0x1992
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice* device);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice* device);
#else
#include <AL/alext.h>
#endif
