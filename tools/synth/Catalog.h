#pragma once

// Every sound the game loads: its file name, how it is made and how loud it sits.

#include <filesystem>
#include <span>
#include <string_view>

#include "tools/synth/Voices.h"

namespace synth {

struct Sound {
    std::string_view file;
    Buffer (*recipe)();
    double peakDb;  // where the loudest sample lands
    bool loops;     // a loop is already seamless at its ends, so it gets no edge fades
};

std::span<const Sound> sounds();

// The finished sound: recipe, rumble filter and fades for one-shots, then the level.
Buffer render(const Sound& sound);

// Renders and writes every sound into `dir`, creating it if needed.
void writeAll(const std::filesystem::path& dir);

}  // namespace synth
