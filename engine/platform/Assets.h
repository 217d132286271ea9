#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// An interned asset path ("sprites/game/drink.svg", "sounds/drink.wav"), relative to
// the assets root. 0 is no asset. Thread-safe: loaders read paths off the main thread.
using AssetId = std::uint32_t;

class Assets {
public:
    static AssetId Id(std::string_view relativePath);
    static std::string Path(AssetId id);
    static std::filesystem::path FullPath(AssetId id);
    // Where assets are looked up; the app sets it from the executable's location.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
};

}  // namespace engine
