#pragma once

// 16-bit PCM mono WAV, the plainest form every audio loader accepts.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/Voices.h"

namespace synth {

// Samples are clamped to [-1, 1] and rounded to the nearest 16-bit step.
std::vector<std::uint8_t> encodeWav(const Buffer& samples, int sampleRate);
// Throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, const Buffer& samples, int sampleRate);

}  // namespace synth
