/*
 * Turns asset ids into SDL textures: an SVG is rasterised close to the size it is drawn at, while
 * other images get one base texture at natural size. Preload reads an asset's file into sources_,
 * and InfoFor keeps its basic facts in info_, where they can be read without the lock. Prepare
 * rasterises the SVGs a frame lacks on several threads, then Get finds or makes the texture for
 * each sprite, dissolved if asked. Worker threads reach only sources_, under sourcesMutex_, and
 * their own jobs; textures are made on the calling thread.
 */
#include "backends/sdl/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include "backends/sdl/DissolveNoise.h"
#include "backends/sdl/ImageFile.h"
#include "backends/sdl/MissingAssets.h"

namespace engine {
namespace {

// Raster sizes go up in powers of this, so a sprite that slowly grows keeps one raster for a while
// instead of needing a new one at each pixel.
constexpr float kBucketRatio = 1.125f;
constexpr int kMaxRasterSide = 4096;
constexpr int kReuseLargerBuckets = 3;  // a raster up to ~1.4x too big still draws cleanly
constexpr std::size_t kTextureBudget = 192u << 20;
constexpr std::size_t kDissolveSourceBudget = 48u << 20;
constexpr int kRasterBucket = -1000;  // non-SVG images have one natural-size texture
constexpr unsigned kMaxRasterThreads = 8;

// Larger than one pixel: a clipped copy of a stretched 1x1 texture rounds to nothing.
TexturePtr SolidTexture(SDL_Renderer* renderer) {
    SurfacePtr surface = MakeArgbSurface(32, 32);
    if (!surface) return nullptr;
    SDL_FillRect(surface.get(), nullptr, 0xffffffffu);
    return TexturePtr(SDL_CreateTextureFromSurface(renderer, surface.get()));
}

TexturePtr CheckerTexture(SDL_Renderer* renderer) {
    constexpr int kSide = 64, kCell = 16;
    SurfacePtr surface = MakeArgbSurface(kSide, kSide);
    if (!surface) return nullptr;
    for (int y = 0; y < kSide; ++y) {
        // Rows are found through the pitch, as SDL may pad them beyond width times four.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? 0xff000000u : 0xffff00ffu;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (texture) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

// Four bytes a pixel: 1024 x 1024 counts as 4 MiB, a forty-eighth of the texture budget.
std::size_t Bytes(const SDL_Surface& surface) { return static_cast<std::size_t>(surface.w) * surface.h * 4; }

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer),
      white_(SolidTexture(renderer)),
      placeholder_(CheckerTexture(renderer)),
      textures_(kTextureBudget, 4096),
      dissolveSources_(kDissolveSourceBudget, 256) {
    if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
}

Vec2 TextureCache::NaturalSize(AssetId id) {
    // Preload takes the lock itself, so it must run before the lock is taken here.
    Preload(id);
    std::lock_guard lock(sourcesMutex_);
    return sources_[id].natural;
}

void TextureCache::Preload(AssetId id) {
    if (id == 0) return;
    {
        std::lock_guard lock(sourcesMutex_);
        if (sources_[id].loaded) return;
    }
    // Reading and decoding happen with the lock released, so a slow file does not hold up other
    // threads.
    Source fresh;
    // Set even when loading fails below, so a broken file is not read again at every request.
    fresh.loaded = true;
    const std::filesystem::path path = Assets::FullPath(id);
    fresh.svg = ImageFile::IsSvg(path);
    std::string bytes;
    if (!ImageFile::ReadBytes(path, bytes)) {
        fresh.failed = true;
        // Taken at once and on this thread, because SDL keeps its error text per thread and a
        // later failure replaces it.
        fresh.error = SDL_GetError();
    } else {
        fresh.natural = ImageFile::NaturalSize(bytes, fresh.svg);
        if (fresh.svg) {
            fresh.bytes = std::move(bytes);
            if (fresh.natural.x <= 0 || fresh.natural.y <= 0) {
                fresh.failed = true;
                fresh.error = "the SVG has no width/height or viewBox";
            }
        } else {
            fresh.decoded = ImageFile::Decode(bytes, false, 0, 0);
            if (!fresh.decoded) {
                fresh.failed = true;
                fresh.error = SDL_GetError();
            }
        }
    }
    std::lock_guard lock(sourcesMutex_);
    Source& source = sources_[id];
    // Two threads may have loaded the same asset at once; the first result stays and the other is
    // dropped, so bytes already being read elsewhere are not replaced.
    if (!source.loaded) source = std::move(fresh);
}

const TextureCache::Info& TextureCache::InfoFor(AssetId id) {
    auto it = info_.find(id);
    if (it != info_.end()) return it->second;
    Preload(id);
    Info info;
    std::string error;
    {
        std::lock_guard lock(sourcesMutex_);
        const Source& source = sources_[id];
        info = {source.failed, source.svg, source.natural};
        error = source.error;
    }
    // Stored before Fail runs, so that Fail marks this entry. Later calls return at the top, so a
    // failed load is reported here once.
    const Info& stored = info_.emplace(id, info).first->second;
    if (info.failed) Fail(id, error);
    return stored;
}

int TextureCache::BucketFor(const Info& info, float pixelW, float pixelH) const {
    // The floor of 1e-3 keeps the logarithm finite for a sprite of no size; it leads to bucket
    // -58.
    const float scale = std::max({std::fabs(pixelW) / info.natural.x, std::fabs(pixelH) / info.natural.y, 1e-3f});
    const float step = std::log(kBucketRatio);
    // The small subtraction stops rounding errors from lifting an exact fit into the next bucket.
    const int wanted = static_cast<int>(std::ceil(std::log(scale) / step - 1e-3f));
    const float largest = std::max(info.natural.x, info.natural.y);
    // For a natural side of 100 the limit is bucket 31, about 3852 pixels; a sprite drawn larger
    // than that is stretched.
    const int limit = static_cast<int>(std::floor(std::log(kMaxRasterSide / largest) / step));
    return std::min(wanted, limit);
}

// Looks from the wanted bucket upwards and takes the closest fit. Smaller rasters are not
// considered, as stretching them would blur. foundBucket is written only on a hit.
SDL_Texture* TextureCache::FindNear(AssetId id, int bucket, int& foundBucket, std::uint64_t frame) {
    for (int b = bucket; b <= bucket + kReuseLargerBuckets; ++b) {
        if (TexturePtr* texture = textures_.Find(Key{id, b, 0}, frame)) {
            foundBucket = b;
            return texture->get();
        }
    }
    return nullptr;
}

SurfacePtr TextureCache::DecodeBase(AssetId id, const Info& info, int bucket) {
    if (info.svg) {
        std::string_view bytes;
        {
            // The bytes of a loaded source never change, so they are read outside the lock.
            std::lock_guard lock(sourcesMutex_);
            bytes = sources_[id].bytes;
        }
        const float scale = std::pow(kBucketRatio, static_cast<float>(bucket));
        const int w = std::max(1, static_cast<int>(std::ceil(info.natural.x * scale)));
        const int h = std::max(1, static_cast<int>(std::ceil(info.natural.y * scale)));
        return ImageFile::Decode(bytes, true, w, h);
    }
    {
        std::lock_guard lock(sourcesMutex_);
        // The pixels Preload decoded are given away once, so they do not stay in memory beside the
        // texture. When they are needed again, the file is read and decoded afresh.
        if (SurfacePtr& decoded = sources_[id].decoded) return std::move(decoded);
    }
    std::string bytes;
    if (!ImageFile::ReadBytes(Assets::FullPath(id), bytes)) return nullptr;
    return ImageFile::Decode(bytes, false, 0, 0);
}

SDL_Texture* TextureCache::MakeTexture(const Key& key, SurfacePtr surface, std::uint64_t frame) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return textures_.Insert(key, std::move(texture), Bytes(*surface), frame).get();
}

SDL_Texture* TextureCache::Fail(AssetId id, std::string_view reason) {
    // Later calls of Get see this and return the placeholder without trying again.
    info_[id].failed = true;
    MissingAssets::Report(id, "sprite", reason);
    return placeholder_.get();
}

SDL_Texture* TextureCache::Get(AssetId id, float pixelW, float pixelH, int dissolveStep, std::uint64_t frame) {
    if (id == 0) return white_.get();
    const Info& info = InfoFor(id);
    if (info.failed) return placeholder_.get();
    const int bucket = info.svg ? BucketFor(info, pixelW, pixelH) : kRasterBucket;
    int found = bucket;
    SDL_Texture* base = nullptr;
    if (info.svg) {
        base = FindNear(id, bucket, found, frame);
    } else if (TexturePtr* texture = textures_.Find(Key{id, bucket, 0}, frame)) {
        base = texture->get();
    }
    if (!base) {
        SurfacePtr surface = DecodeBase(id, info, bucket);
        if (!surface) return Fail(id, SDL_GetError());
        base = MakeTexture(Key{id, bucket, 0}, std::move(surface), frame);
        if (!base) return Fail(id, SDL_GetError());
    }
    if (dissolveStep <= 0) return base;

    // Keyed by the bucket found, not the one wanted: if bucket 4 was wanted and 6 was at hand, the
    // variant belongs to 6 and matches the base it replaces.
    const Key dissolved{id, found, dissolveStep};
    if (TexturePtr* texture = textures_.Find(dissolved, frame)) return texture->get();
    // The base's pixels are kept apart from its texture, so the next dissolve step need not decode
    // the image again.
    SurfacePtr* source = dissolveSources_.Find(Key{id, found, 0}, frame);
    if (!source) {
        SurfacePtr surface = DecodeBase(id, info, found);
        // A dissolve that cannot be made shows the whole sprite rather than the placeholder, since
        // the base itself is good.
        if (!surface) return base;
        const std::size_t bytes = Bytes(*surface);
        source = &dissolveSources_.Insert(Key{id, found, 0}, std::move(surface), bytes, frame);
    }
    SurfacePtr variant = DissolveNoise::Apply(**source, dissolveStep);
    SDL_Texture* texture = variant ? MakeTexture(dissolved, std::move(variant), frame) : nullptr;
    return texture ? texture : base;
}

void TextureCache::Prepare(const std::vector<Want>& wants, std::uint64_t frame) {
    jobs_.clear();
    for (const Want& want : wants) {
        if (want.id == 0) continue;
        const Info& info = InfoFor(want.id);
        if (info.failed || !info.svg) continue;
        // The same choice Get makes in this order, so the frame draws what it would have.
        const int bucket = BucketFor(info, want.pixelW, want.pixelH);
        int found = bucket;
        // A raster planned earlier in this list counts as present, because it will exist by the
        // time Get looks for it.
        if (FindNear(want.id, bucket, found, frame) || Planned(want.id, bucket)) continue;
        jobs_.push_back({Key{want.id, bucket, 0}, info, nullptr});
    }
    if (jobs_.empty()) return;
    Rasterise();
    // A raster that failed is left to Get, which reports it.
    for (Job& job : jobs_)
        if (job.surface) MakeTexture(job.key, std::move(job.surface), frame);
    jobs_.clear();
}

// Covers the same range as FindNear: with bucket 7 planned, a want for 4 shares it, while a want
// for 3 gets its own.
bool TextureCache::Planned(AssetId id, int bucket) const {
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& job) {
        return job.key.id == id && job.key.bucket >= bucket && job.key.bucket <= bucket + kReuseLargerBuckets;
    });
}

// Threads take job numbers from a shared counter, so one slow SVG does not hold up the rest and no
// two threads write the same job.
void TextureCache::Rasterise() {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
            Job& job = jobs_[i];
            job.surface = DecodeBase(job.key.id, job.info, job.key.bucket);
        }
    };
    // The calling thread works too, hence the minus one: 8 cores and 3 jobs give 2 helpers. There
    // must be at least one job, or the unsigned subtraction would wrap; Prepare returns early when
    // there is none. hardware_concurrency may answer 0, which counts as 1.
    const unsigned helpers =
        std::min({std::max(std::thread::hardware_concurrency(), 1u), kMaxRasterThreads,
                  static_cast<unsigned>(jobs_.size())}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // this thread does the rest
        }
    }
    work();
    // The threads use next and jobs_ by reference, so all must end before this returns and Prepare
    // reads the surfaces.
    for (std::thread& thread : threads) thread.join();
}

void TextureCache::Trim(std::uint64_t frame) {
    textures_.Trim(frame);
    dissolveSources_.Trim(frame);
}

}  // namespace engine
