#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "backends/media/SdlHandles.h"

namespace engine {

// Rasters of SVG sprites kept on disk between starts, so that a later start rasterises no SVG:
// one file a raster, named by a hash of the SVG's text and the raster's size, holding that whole
// key and a checksum of its pixels. A file that does not match (damaged, cut short, another
// version) is ignored and written anew. Every call is thread-safe.
class RasterDiskCache {
public:
    struct Key {
        std::uint64_t content = 0;  // ContentHash of the SVG's text
        int w = 0, h = 0;
        int cornerW = 0, cornerH = 0;  // nine-sliced at this corner scale; else 0
        bool operator==(const Key&) const = default;
    };
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;
    // No folder: keeps nothing.
    RasterDiskCache() = default;
    // Keeps rasters in `folder`; when what is there already passes `maxBytes`, the files written
    // longest ago go first, so that the sizes a tween passes through do not pile up.
    explicit RasterDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes = kMaxBytes);
    RasterDiskCache(const RasterDiskCache&) = delete;
    RasterDiskCache& operator=(const RasterDiskCache&) = delete;

    static std::uint64_t ContentHash(std::string_view bytes);
    bool Enabled() const { return !folder_.empty(); }
    // The raster stored for `key`, or null when there is none that matches it.
    SurfacePtr Load(const Key& key) const;
    // Whether a file for `key` is there (not whether it matches).
    bool Holds(const Key& key) const;
    // Keeps `surface` (ARGB8888) for `key`, replacing what was there; a folder that cannot be
    // written is logged once.
    void Store(const Key& key, const SDL_Surface& surface) const;
    // The file that holds `key`'s raster.
    std::filesystem::path FileFor(const Key& key) const;

private:
    std::filesystem::path folder_;
    mutable std::atomic<bool> warned_{false};
};

}  // namespace engine
