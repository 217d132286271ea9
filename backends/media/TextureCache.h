#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/media/AlphaBounds.h"
#include "backends/media/DissolveNoise.h"
#include "backends/media/LruCache.h"
#include "backends/media/MissingAssets.h"
#include "backends/media/NineSlice.h"
#include "backends/media/RasterDiskCache.h"
#include "backends/media/SdlHandles.h"
#include "backends/media/SizeHash.h"
#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"

namespace engine {

// Sprite textures for one renderer. SVGs are rasterised at the whole-pixel size they are
// drawn, so that they can be copied 1:1, once that size has held for a moment; a size on the
// move (a sprite whose scale is animated) is drawn from the nearest raster made within 12.5%,
// or else from a raster of the nearest size on a fixed ladder, so that every start meets the
// same sizes and finds them on disk, whatever its frame rate.
// A nine-sliced sprite has rasters of its own: the SVG rasterised at its corner scale, laid
// out to the size drawn. A dissolving sprite has one texture of its own, rewritten as the
// dissolve moves, kept only while it dissolves. Least recently used textures go past a budget.
class TextureCache {
public:
    // Reports sprites it cannot load to `missing`.
    TextureCache(SDL_Renderer* renderer, MissingAssets& missing);
    // A sprite a frame will draw, in device pixels; nine-sliced at `slice` device pixels per
    // unit of the art (across, down) when above 0 and its file gives borders.
    struct Want {
        AssetId id;
        float pixelW, pixelH;
        Vec2 slice{};
    };
    // A texture to draw, its size in pixels and where in it there is something to see.
    struct Found {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        AlphaBounds bounds;
        // What a turned copy needs to fill (CoverMesh); null or empty: the whole quad.
        const std::vector<SDL_Rect>* cover = nullptr;
    };
    // The whole-pixel size a sprite drawn at `pixelW` x `pixelH` is rasterised at.
    static int Pixels(float size);

    // Render thread, before drawing a frame: rasterises on worker threads the SVG textures
    // that Get would make for `wants` (in draw order), then uploads them. `clock` is the
    // window's time in seconds; a capture has none and draws every sprite at its own size.
    void Prepare(const std::vector<Want>& wants, std::uint64_t frame, std::optional<double> clock);

    // Render thread: the texture to draw `id` at `pixelW` x `pixelH` device pixels at a
    // dissolve level (0 intact); the placeholder when the asset cannot be loaded (logged once).
    Found Get(AssetId id, float pixelW, float pixelH, int dissolveLevel, std::uint64_t frame,
              Vec2 slice = {});
    // Render thread, before the first frame: SVG rasters are kept in `folder` between starts
    // (empty: not kept).
    void SetDiskCache(std::filesystem::path folder) {
        disk_ = std::make_unique<RasterDiskCache>(std::move(folder));
    }
    const RasterDiskCache& DiskCache() const { return *disk_; }
    // A white texture for plain quads that are turned.
    SDL_Texture* White() const { return white_.get(); }
    SDL_Texture* Placeholder() const { return placeholder_.get(); }
    // Any thread: natural size (SVG units or pixels), {0,0} if unknown.
    Vec2 NaturalSize(AssetId id);
    // Any thread: reads the file and decodes what can be decoded without knowing the draw size.
    void Preload(AssetId id);
    // Render thread: the sprite's SVG text, read from its file (it is not kept); empty unless it
    // is an SVG that could be read.
    std::string SvgText(AssetId id);
    // Render thread, once a frame: frees what is over budget and was not used in `frame`;
    // the budget grows with the screen drawn on.
    void Trim(std::uint64_t frame, int screenW, int screenH);
    std::size_t TextureCount() const { return textures_.Size(); }
    // Rasters Prepare holds decoded and not yet uploaded, at most: a screen's worth (one larger
    // than this is made alone).
    static constexpr std::size_t kMostWaitingBytes = 2u << 20;
    // The most bytes of rasters Prepare has held decoded and not yet uploaded at once.
    std::size_t MostWaitingBytes() const { return mostWaiting_; }

private:
    struct Key {
        AssetId id;
        int w, h;                      // the raster's size; a raster image's own size is kept as -1 x -1
        int cornerW = 0, cornerH = 0;  // nine-sliced: the whole art at the corner scale; else 0
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return SizeHash((std::uint64_t{k.id} * 1000003u) ^ (static_cast<std::uint64_t>(k.w) * 131u) ^
                            (static_cast<std::uint64_t>(k.h) * 8191u) ^
                            (static_cast<std::uint64_t>(k.cornerW) << 24) ^
                            (static_cast<std::uint64_t>(k.cornerH) << 40));
        }
    };
    // The rasters last made of one SVG, most recent first, to draw a size not made yet.
    struct Made {
        static constexpr std::size_t kKept = 16;
        std::array<Key, kKept> keys{};
        std::size_t count = 0;
        void Add(const Key& key);
    };
    // What is known of a file, shared with loader threads.
    struct Source {
        bool loaded = false;
        bool failed = false;
        bool svg = false;
        Vec2 natural;
        SliceBorder border;
        std::uint64_t content = 0;  // of an SVG's text, naming its rasters on disk
        SurfacePtr decoded;         // a preloaded raster image, until it becomes a texture
        std::string error;
    };
    // The render thread's copy of a Source's facts, read without locking.
    struct Info {
        bool failed = false;
        bool svg = false;
        Vec2 natural;
        SliceBorder border;
        std::uint64_t content = 0;
    };

    struct Raster {
        TexturePtr texture;
        Found found;
        std::vector<SDL_Rect> cover;
    };
    // A raster being dissolved: its pixels and noise, and the texture they are written into.
    struct Dissolving {
        SurfacePtr source;
        DissolveNoise::Field field;
        TexturePtr texture;
        Found found;
        int level = 0;            // what the texture holds
        std::uint64_t frame = 0;  // the last drawn in
    };
    // Copies of one raster dissolving at other levels in the same frame have other slots.
    struct DissolvingKey {
        Key key;
        int slot;
        bool operator==(const DissolvingKey&) const = default;
    };
    struct DissolvingHash {
        std::size_t operator()(const DissolvingKey& k) const {
            return KeyHash{}(k.key) ^ static_cast<std::size_t>(k.slot);
        }
    };
    // A texture Prepare rasterises; a size on the move first looks on disk for `other`, the
    // ladder's next nearest size, and takes it instead when only that one is kept. A fill is
    // a size on the ladder rasterised only to be kept on disk.
    struct Job {
        Key key;
        Info info;
        SurfacePtr surface;
        std::optional<Key> other;
        bool fill = false;
    };

    static RasterDiskCache::Key DiskKey(const Key& key, const Info& info);
    const Info& InfoFor(AssetId id);
    bool Planned(const Key& key) const;
    // The pixels `job` decodes, as counted against the bound on what waits for upload.
    static std::size_t JobBytes(const Job& job);
    // Any thread: decodes `job`'s raster (or keeps a fill on disk).
    void Run(Job& job);
    // Runs `jobs_` on worker threads and uploads each raster made.
    void Rasterise(std::uint64_t frame);
    Key SizeFor(AssetId id, const Info& info, float pixelW, float pixelH, Vec2 slice) const;
    // The made raster of `key.id` closest in size to `key` (and, sliced, in corner scale), if one
    // is within `within` (a log of the size ratio); the exact one whatever `within`. `made` is
    // set to the key of what is found.
    Found FindNear(const Key& key, std::uint64_t frame, float within, Key* made = nullptr);
    // Since when `key` has been wanted in every frame, this one included.
    double WantedSince(const Key& key, double now) const;
    // The place on the ladder nearest to a size whose longer side is `longest`; `other`, when
    // asked, is set to the next nearest place, on the other side.
    static int RungOf(float longest, int* other = nullptr);
    // `pixelW` x `pixelH` scaled as one to the ladder's size at `rung`.
    Key RungKey(AssetId id, const Info& info, float pixelW, float pixelH, Vec2 slice, int rung) const;
    // Queues for disk the ladder's sizes between those of `want`'s SVG already met and `rung`,
    // so that a tween met at a low frame rate leaves no gap for a faster start to fill.
    void FillLadder(const Want& want, const Info& info, int rung);
    SurfacePtr DecodeBase(const Key& key, const Info& info);
    // Render thread: frees the textures not used in `frame` that its Trim would free once
    // `bytes` more are held.
    void MakeRoom(std::size_t bytes, std::uint64_t frame);
    Found MakeTexture(const Key& key, SurfacePtr surface, std::uint64_t frame);
    Found Fail(AssetId id, std::string_view reason);
    // The texture of the raster `key` (found as `base`) dissolved to `level`; `base` when it cannot be made.
    Found Dissolved(const Key& key, const Info& info, const Found& base, int level, std::uint64_t frame);

    SDL_Renderer* renderer_;
    MissingAssets& missing_;
    std::unique_ptr<RasterDiskCache> disk_ = std::make_unique<RasterDiskCache>();
    TexturePtr white_, placeholder_;
    std::mutex sourcesMutex_;
    std::unordered_map<AssetId, Source> sources_;
    std::unordered_map<AssetId, Info> info_;
    LruCache<Key, Raster, KeyHash> textures_;
    LruCache<DissolvingKey, Dissolving, DissolvingHash> dissolving_;
    std::unordered_map<AssetId, Made> made_;
    std::vector<Job> jobs_;
    // The ladder's places each SVG has been met at (lowest, highest), and what is queued to fill it.
    std::unordered_map<AssetId, std::pair<int, int>> ladder_;
    std::vector<Job> fills_;
    // The sizes asked for this frame and the one before, with since when each was.
    std::vector<std::pair<Key, double>> wanted_, wantedBefore_;
    // This frame's sizes on the move may be drawn from other sizes: a window's frame, not a capture.
    bool borrowing_ = false;
    std::size_t mostWaiting_ = 0;
    std::size_t budget_;                // of textures_, as the last Trim set it
    std::vector<std::uint32_t> strip_;  // a dissolve's rows on their way to its texture
};

}  // namespace engine
