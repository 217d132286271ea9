#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// Writes SURFACE to FILE as a PNG, every step checked: the picture is encoded in memory first,
// then written, and the file is closed; a file not fully written (a full disk, a device that
// takes nothing) is a failure, never a short picture taken for a whole one. Empty on success,
// otherwise why, in plain English. Any thread.
std::string WritePngFile(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace engine
