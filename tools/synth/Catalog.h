#pragma once

// Every sound the game loads: its file name, how it is made and how loud it sits. Every effect
// is heard at one loudness, whatever its length or shape; the music is levelled by its peak.

#include <filesystem>
#include <span>
#include <string_view>

#include "tools/synth/Voices.h"

namespace synth {

struct Sound {
    std::string_view file;
    Buffer (*recipe)();
    bool music;  // levelled by its peak rather than by its loudness
    bool loops;  // a loop is already seamless at its ends, so it gets no edge fades
};

// The loudness (loudnessOf) every effect is made to, and where the music's loudest sample lands:
// the music sits well under the effects, so that each one is heard over it. An effect's sharpest
// transients are held under the ceiling (recovering over the release), which lets it be that
// loud without clipping.
inline constexpr double kEffectLoudnessDb = -10.0;
inline constexpr double kEffectCeilingDb = -1.0;
inline constexpr double kEffectRelease = 0.02;
inline constexpr double kMusicPeakDb = -4.5;

std::span<const Sound> sounds();

// The finished sound: recipe, rumble filter and fades for one-shots, then the level (and an
// effect's peaks).
Buffer render(const Sound& sound);

// Renders and writes every sound into `dir`, creating it if needed.
void writeAll(const std::filesystem::path& dir);

}  // namespace synth
