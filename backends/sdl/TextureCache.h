#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/LruCache.h"
#include "backends/sdl/SdlHandles.h"
#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"

namespace engine {

// Sprite textures for one renderer. SVGs are rasterised near the size they are drawn, in
// size buckets 12.5% apart so that a resize does not rasterise every frame; dissolved
// variants are made per quantised step. Least recently used textures go past a budget.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    // A sprite a frame will draw, in device pixels.
    struct Want {
        AssetId id;
        float pixelW, pixelH;
    };

    // Render thread, before drawing a frame: rasterises on worker threads the SVG textures
    // that Get would make for `wants` (in draw order), then uploads them.
    void Prepare(const std::vector<Want>& wants, std::uint64_t frame);

    // Render thread: the texture to draw `id` at `pixelW` x `pixelH` device pixels with a
    // dissolve step (0 intact); the placeholder when the asset cannot be loaded (logged once).
    SDL_Texture* Get(AssetId id, float pixelW, float pixelH, int dissolveStep, std::uint64_t frame);
    // A white texture for plain quads that are turned.
    SDL_Texture* White() const { return white_.get(); }
    SDL_Texture* Placeholder() const { return placeholder_.get(); }
    // Any thread: natural size (SVG units or pixels), {0,0} if unknown.
    Vec2 NaturalSize(AssetId id);
    // Any thread: reads the file and decodes what can be decoded without knowing the draw size.
    void Preload(AssetId id);
    // Render thread, once a frame: frees what is over budget and was not used in `frame`.
    void Trim(std::uint64_t frame);
    std::size_t TextureCount() const { return textures_.Size(); }

private:
    struct Key {
        AssetId id;
        int bucket;
        int step;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (std::size_t{k.id} * 1000003u) ^ (static_cast<std::size_t>(k.bucket + 512) * 131u) ^
                   static_cast<std::size_t>(k.step);
        }
    };
    // What is known of a file, shared with loader threads.
    struct Source {
        bool loaded = false;
        bool failed = false;
        bool svg = false;
        Vec2 natural;
        std::string bytes;   // SVG text, kept to rasterise other sizes
        SurfacePtr decoded;  // a preloaded raster image, until it becomes a texture
        std::string error;
    };
    // The render thread's copy of a Source's facts, read without locking.
    struct Info {
        bool failed = false;
        bool svg = false;
        Vec2 natural;
    };

    // A texture Prepare rasterises.
    struct Job {
        Key key;
        Info info;
        SurfacePtr surface;
    };

    const Info& InfoFor(AssetId id);
    bool Planned(AssetId id, int bucket) const;
    void Rasterise();
    int BucketFor(const Info& info, float pixelW, float pixelH) const;
    SDL_Texture* FindNear(AssetId id, int bucket, int& foundBucket, std::uint64_t frame);
    SurfacePtr DecodeBase(AssetId id, const Info& info, int bucket);
    SDL_Texture* MakeTexture(const Key& key, SurfacePtr surface, std::uint64_t frame);
    SDL_Texture* Fail(AssetId id, std::string_view reason);

    SDL_Renderer* renderer_;
    TexturePtr white_, placeholder_;
    std::mutex sourcesMutex_;
    std::unordered_map<AssetId, Source> sources_;
    std::unordered_map<AssetId, Info> info_;
    LruCache<Key, TexturePtr, KeyHash> textures_;
    LruCache<Key, SurfacePtr, KeyHash> dissolveSources_;
    std::vector<Job> jobs_;
};

}  // namespace engine
