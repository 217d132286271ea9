#include "backends/media/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <system_error>
#include <thread>

#include "backends/media/CoverMesh.h"
#include "backends/media/ImageFile.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

constexpr int kMaxRasterSide = 4096;
// How far a raster made for another size may be stretched: ln(1.125), 12.5% either way.
constexpr float kNearEnough = 0.1178f;
// The ladder a size on the move is rasterised at: six sizes an octave, so each size has a rung
// on either side within 12.5%.
constexpr float kRungsPerOctave = 6;
// How long a size holds before it is worth a raster of its own: longer than a tween's sizes
// hold, even at a thousand frames a second.
constexpr double kSettleSeconds = 0.2;
constexpr int kFillsPerFrame = 2;
// The textures kept beyond a frame's own: the sizes a breathing or swaying sprite comes back
// to, while the logo's and the menu's pictures go once they are not drawn (every texture is
// the graphics driver's memory too).
constexpr std::size_t kTextureBudget = 4u << 20;
constexpr std::size_t kScreensKept = 2;
// A dissolve lasts a moment: what it needs goes the first frame it is not drawn.
constexpr std::size_t kDissolvingBudget = 0;
// The pixels a dissolve level is written through on their way into the texture.
constexpr std::size_t kDissolveStripPixels = 16384;
constexpr int kNaturalSize = -1;  // raster images have one texture, at their own size
constexpr unsigned kMaxRasterThreads = 8;
constexpr int kWhiteSide = 32, kPlaceholderSide = 64;

// Larger than one pixel: a clipped copy of a stretched 1x1 texture rounds to nothing.
TexturePtr SolidTexture(SDL_Renderer* renderer) {
    SurfacePtr surface = MakeArgbSurface(kWhiteSide, kWhiteSide);
    if (!surface) return nullptr;
    SDL_FillRect(surface.get(), nullptr, 0xffffffffu);
    return TexturePtr(SDL_CreateTextureFromSurface(renderer, surface.get()));
}

TexturePtr CheckerTexture(SDL_Renderer* renderer) {
    constexpr int kSide = kPlaceholderSide, kCell = 16;
    SurfacePtr surface = MakeArgbSurface(kSide, kSide);
    if (!surface) return nullptr;
    for (int y = 0; y < kSide; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? 0xff000000u : 0xffff00ffu;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (texture) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

AlphaBounds Solid(int side) {
    return {{0, 0, side, side}, {0, 0, side, side}};
}

std::size_t Bytes(const SDL_Surface& surface) {
    return static_cast<std::size_t>(surface.w) * surface.h * 4;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, MissingAssets& missing)
    : renderer_(renderer),
      missing_(missing),
      white_(SolidTexture(renderer)),
      placeholder_(CheckerTexture(renderer)),
      textures_(kTextureBudget, 4096),
      dissolving_(kDissolvingBudget, 0),
      budget_(kTextureBudget) {
    if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
}

Vec2 TextureCache::NaturalSize(AssetId id) {
    Preload(id);
    std::lock_guard lock(sourcesMutex_);
    return sources_[id].natural;
}

std::string TextureCache::SvgText(AssetId id) {
    const Info& info = InfoFor(id);
    std::string bytes;
    if (!info.failed && info.svg && !ImageFile::ReadBytes(Assets::FullPath(id), bytes)) bytes.clear();
    return bytes;
}

void TextureCache::Preload(AssetId id) {
    if (id == 0) return;
    {
        std::lock_guard lock(sourcesMutex_);
        if (sources_[id].loaded) return;
    }
    Source fresh;
    fresh.loaded = true;
    const std::filesystem::path path = Assets::FullPath(id);
    fresh.svg = ImageFile::IsSvg(path);
    std::string bytes;
    if (!ImageFile::ReadBytes(path, bytes)) {
        fresh.failed = true;
        fresh.error = SDL_GetError();
    } else {
        fresh.natural = ImageFile::NaturalSize(bytes, fresh.svg);
        fresh.border = ImageFile::Border(bytes, fresh.svg);
        if (fresh.svg) {
            fresh.content = RasterDiskCache::ContentHash(bytes);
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
        info = {source.failed, source.svg, source.natural, source.border, source.content};
        error = source.error;
    }
    const Info& stored = info_.emplace(id, info).first->second;
    if (info.failed) Fail(id, error);
    return stored;
}

int TextureCache::Pixels(float size) {
    return std::max(1, static_cast<int>(std::lround(std::fabs(size))));
}

void TextureCache::Made::Add(const Key& key) {
    auto last = std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count), key);
    if (last == keys.begin() + static_cast<std::ptrdiff_t>(count)) {
        if (count < kKept) ++count;
        last = keys.begin() + static_cast<std::ptrdiff_t>(count) - 1;
    }
    std::rotate(keys.begin(), last, last + 1);
    keys[0] = key;
}

RasterDiskCache::Key TextureCache::DiskKey(const Key& key, const Info& info) {
    return {info.content, key.w, key.h, key.cornerW, key.cornerH};
}

namespace {
// Sizes that would make a raster too large shrink together.
void FitRaster(int& w, int& h) {
    const int largest = std::max(w, h);
    if (largest <= kMaxRasterSide) return;
    const float shrink = static_cast<float>(kMaxRasterSide) / static_cast<float>(largest);
    w = TextureCache::Pixels(static_cast<float>(w) * shrink);
    h = TextureCache::Pixels(static_cast<float>(h) * shrink);
}

float LogRatio(int a, int b) {
    return std::fabs(std::log(static_cast<float>(a) / static_cast<float>(b)));
}
}  // namespace

TextureCache::Key TextureCache::SizeFor(AssetId id, const Info& info, float pixelW, float pixelH,
                                        Vec2 slice) const {
    if (!info.svg) return Key{id, kNaturalSize, kNaturalSize, 0};
    Key key{id, Pixels(pixelW), Pixels(pixelH), 0};
    FitRaster(key.w, key.h);
    if (info.border.Any() && slice.x > 0 && slice.y > 0) {
        key.cornerW = Pixels(info.natural.x * slice.x);
        key.cornerH = Pixels(info.natural.y * slice.y);
        FitRaster(key.cornerW, key.cornerH);
    }
    return key;
}

TextureCache::Found TextureCache::FindNear(const Key& key, std::uint64_t frame, float within, Key* made) {
    if (Raster* raster = textures_.Find(key, frame)) {
        if (made) *made = key;
        return raster->found;
    }
    auto sizes = made_.find(key.id);
    if (sizes == made_.end()) return {};
    // A raster a little larger shrinks cleanly; one a little smaller blurs less than the wait for a new one.
    Found best;
    float bestError = within;
    const bool sliced = key.cornerW > 0;
    for (std::size_t i = 0; i < sizes->second.count; ++i) {
        const Key& near = sizes->second.keys[i];
        if ((near.cornerW > 0) != sliced) continue;
        float error = std::max(LogRatio(near.w, key.w), LogRatio(near.h, key.h));
        if (sliced)
            error =
                std::max({error, LogRatio(near.cornerW, key.cornerW), LogRatio(near.cornerH, key.cornerH)});
        if (error >= bestError) continue;
        if (Raster* raster = textures_.Find(near, frame)) {
            best = raster->found;
            bestError = error;
            if (made) *made = near;
        }
    }
    return best;
}

double TextureCache::WantedSince(const Key& key, double now) const {
    auto it = std::find_if(wantedBefore_.begin(), wantedBefore_.end(),
                           [&](const auto& w) { return w.first == key; });
    return it == wantedBefore_.end() ? now : it->second;
}

int TextureCache::RungOf(float longest, int* other) {
    const float place = std::log2(std::max(longest, 1.0f)) * kRungsPerOctave;
    const float rung = std::round(place);
    if (other) *other = static_cast<int>(rung) + (place > rung ? 1 : -1);
    return static_cast<int>(rung);
}

TextureCache::Key TextureCache::RungKey(AssetId id, const Info& info, float pixelW, float pixelH, Vec2 slice,
                                        int rung) const {
    const float longest = std::max({pixelW, pixelH, 1.0f});
    const float scale = std::round(std::exp2(static_cast<float>(rung) / kRungsPerOctave)) / longest;
    return SizeFor(id, info, pixelW * scale, pixelH * scale, slice * scale);
}

void TextureCache::FillLadder(const Want& want, const Info& info, int rung) {
    if (!disk_->Enabled()) return;
    auto [met, fresh] = ladder_.try_emplace(want.id, rung, rung);
    if (fresh) return;
    auto& [lowest, highest] = met->second;
    for (int gap = highest + 1; gap < rung; ++gap)
        fills_.push_back({RungKey(want.id, info, want.pixelW, want.pixelH, want.slice, gap), info, nullptr,
                          std::nullopt, true});
    for (int gap = rung + 1; gap < lowest; ++gap)
        fills_.push_back({RungKey(want.id, info, want.pixelW, want.pixelH, want.slice, gap), info, nullptr,
                          std::nullopt, true});
    lowest = std::min(lowest, rung);
    highest = std::max(highest, rung);
}

SurfacePtr TextureCache::DecodeBase(const Key& key, const Info& info) {
    if (info.svg) {
        const RasterDiskCache::Key stored = DiskKey(key, info);
        if (SurfacePtr kept = disk_->Load(stored)) return kept;
        // The text is read again for each raster made rather than kept: a later start makes
        // almost none.
        std::string bytes;
        if (!ImageFile::ReadBytes(Assets::FullPath(key.id), bytes)) return nullptr;
        SurfacePtr surface;
        if (key.cornerW <= 0) {
            surface = ImageFile::Decode(bytes, true, key.w, key.h);
        } else if (SurfacePtr corners = ImageFile::Decode(bytes, true, key.cornerW, key.cornerH)) {
            surface = NineSlice::Compose(*corners, key.w, key.h, info.natural, info.border);
        }
        // A file changed since it was first read is drawn as it is now but not kept under the old name.
        if (RasterDiskCache::ContentHash(bytes) != info.content) return surface;
        if (surface) disk_->Store(stored, *surface);
        return surface;
    }
    {
        std::lock_guard lock(sourcesMutex_);
        if (SurfacePtr& decoded = sources_[key.id].decoded) return std::move(decoded);
    }
    std::string bytes;
    if (!ImageFile::ReadBytes(Assets::FullPath(key.id), bytes)) return nullptr;
    return ImageFile::Decode(bytes, false, 0, 0);
}

TextureCache::Found TextureCache::MakeTexture(const Key& key, SurfacePtr surface, std::uint64_t frame) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const Found found{texture.get(), surface->w, surface->h, AlphaBounds::Of(*surface)};
    Raster& raster = textures_.Insert(key, Raster{std::move(texture), found, CoverMesh::Of(*surface)},
                                      Bytes(*surface), frame);
    raster.found.cover = &raster.cover;
    if (key.w != kNaturalSize) made_[key.id].Add(key);
    return raster.found;
}

TextureCache::Found TextureCache::Fail(AssetId id, std::string_view reason) {
    info_[id].failed = true;
    missing_.Report(id, "sprite", reason);
    return {placeholder_.get(), kPlaceholderSide, kPlaceholderSide, Solid(kPlaceholderSide)};
}

TextureCache::Found TextureCache::Get(AssetId id, float pixelW, float pixelH, int dissolveLevel,
                                      std::uint64_t frame, Vec2 slice) {
    if (id == 0) return {white_.get(), kWhiteSide, kWhiteSide, Solid(kWhiteSide)};
    const Info& info = InfoFor(id);
    if (info.failed) return {placeholder_.get(), kPlaceholderSide, kPlaceholderSide, Solid(kPlaceholderSide)};
    const Key wanted = SizeFor(id, info, pixelW, pixelH, slice);
    Key found = wanted;
    Found base = FindNear(wanted, frame, kNearEnough, &found);
    if (!base.texture && borrowing_) {
        int other = 0;
        const int rung = RungOf(std::max(pixelW, pixelH), &other);
        for (int place : {rung, other})
            if (!base.texture)
                base = FindNear(RungKey(id, info, pixelW, pixelH, slice, place), frame, 0, &found);
    }
    if (!base.texture) {
        SurfacePtr surface = DecodeBase(wanted, info);
        if (!surface) return Fail(id, SDL_GetError());
        base = MakeTexture(wanted, std::move(surface), frame);
        if (!base.texture) return Fail(id, SDL_GetError());
    }
    if (dissolveLevel <= 0) return base;
    return Dissolved(found, info, base, dissolveLevel, frame);
}

TextureCache::Found TextureCache::Dissolved(const Key& key, const Info& info, const Found& base, int level,
                                            std::uint64_t frame) {
    Dissolving* dissolving = nullptr;
    int slot = 0;
    for (;; ++slot) {
        dissolving = dissolving_.Find(DissolvingKey{key, slot}, frame);
        if (!dissolving || dissolving->frame != frame || dissolving->level == level) break;
    }
    if (!dissolving) {
        Dissolving fresh;
        fresh.source = DecodeBase(key, info);
        if (!fresh.source) return base;
        const int w = fresh.source->w, h = fresh.source->h;
        fresh.texture.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
        if (!fresh.texture) return base;
        SDL_SetTextureBlendMode(fresh.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(fresh.texture.get(), SDL_ScaleModeLinear);
        fresh.field = DissolveNoise::FieldFor(w, h);
        // Nothing of a dissolving raster is opaque; what it may show is what the whole one shows.
        fresh.found = {fresh.texture.get(), w, h, {base.bounds.content, {0, 0, 0, 0}}};
        const std::size_t bytes =
            Bytes(*fresh.source) * 2 + fresh.field.values.size() * sizeof(std::uint16_t);
        dissolving = &dissolving_.Insert(DissolvingKey{key, slot}, std::move(fresh), bytes, frame);
    }
    dissolving->frame = frame;
    if (dissolving->level != level) {
        // A few rows at a time through one small buffer: a streaming texture would keep a copy
        // of all its pixels besides the one the driver holds.
        const int w = dissolving->source->w, h = dissolving->source->h;
        const int rows =
            std::max(1, std::min(h, static_cast<int>(kDissolveStripPixels / static_cast<std::size_t>(w))));
        strip_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(rows));
        for (int y = 0; y < h; y += rows) {
            const int count = std::min(rows, h - y);
            DissolveNoise::Apply(*dissolving->source, dissolving->field, level, strip_.data(), w * 4, y,
                                 count);
            const SDL_Rect band{0, y, w, count};
            if (SDL_UpdateTexture(dissolving->texture.get(), &band, strip_.data(), w * 4) != 0) return base;
        }
        dissolving->level = level;
    }
    return dissolving->found;
}

void TextureCache::Prepare(const std::vector<Want>& wants, std::uint64_t frame, std::optional<double> clock) {
    jobs_.clear();
    std::swap(wanted_, wantedBefore_);
    wanted_.clear();
    const double now = clock.value_or(0);
    borrowing_ = clock.has_value();
    for (const Want& want : wants) {
        if (want.id == 0) continue;
        const Info& info = InfoFor(want.id);
        if (info.failed || !info.svg) continue;
        const Key key = SizeFor(want.id, info, want.pixelW, want.pixelH, want.slice);
        const double since = WantedSince(key, now);
        wanted_.emplace_back(key, since);
        if (textures_.Find(key, frame) || Planned(key)) continue;
        if (!clock || now - since >= kSettleSeconds) {
            jobs_.push_back({key, info, nullptr, std::nullopt});
            continue;
        }
        // A raster of a passing size would be made anew on every start, at sizes that hang on
        // the frame rate; the ladder's sizes recur, and one start leaves them on disk for the next.
        if (FindNear(key, frame, kNearEnough).texture) continue;
        int other = 0;
        const int place = RungOf(std::max(want.pixelW, want.pixelH), &other);
        const Key rung = RungKey(want.id, info, want.pixelW, want.pixelH, want.slice, place);
        const Key otherRung = RungKey(want.id, info, want.pixelW, want.pixelH, want.slice, other);
        FillLadder(want, info, place);
        if (textures_.Find(rung, frame) || Planned(rung) || textures_.Find(otherRung, frame)) continue;
        jobs_.push_back({rung, info, nullptr, otherRung});
    }
    // A fill or two a frame, so that filling a long jump does not hold many rasters at once.
    for (int n = 0; n < kFillsPerFrame && !fills_.empty(); ++n) {
        jobs_.push_back(std::move(fills_.back()));
        fills_.pop_back();
    }
    if (jobs_.empty()) return;
    Rasterise(frame);
    jobs_.clear();
}

bool TextureCache::Planned(const Key& key) const {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const Job& job) { return !job.fill && job.key == key; });
}

std::size_t TextureCache::JobBytes(const Job& job) {
    const auto side = [](int pixels) { return static_cast<std::size_t>(std::max(pixels, 0)); };
    return side(job.key.w) * side(job.key.h) * 4 + side(job.key.cornerW) * side(job.key.cornerH) * 4;
}

void TextureCache::Run(Job& job) {
    if (job.fill) {
        if (!disk_->Holds(DiskKey(job.key, job.info))) DecodeBase(job.key, job.info);
        return;
    }
    if (job.other) {
        if ((job.surface = disk_->Load(DiskKey(job.key, job.info)))) return;
        if ((job.surface = disk_->Load(DiskKey(*job.other, job.info)))) {
            job.key = *job.other;
            return;
        }
    }
    job.surface = DecodeBase(job.key, job.info);
}

void TextureCache::Rasterise(std::uint64_t frame) {
    // Each raster is uploaded as soon as it and those before it are done, in the jobs' order
    // (which the rasters met later depend on), and a job starts only while the rasters decoded
    // and not yet uploaded stay within a bound, so that a scene's entry does not hold all of
    // its pixels twice at once.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> done(jobs_.size(), 0);
    // What each job was counted at when it started: a size on the move may change its key.
    std::vector<std::size_t> counted(jobs_.size(), 0);
    std::size_t next = 0, uploaded = 0, waiting = 0;
    const auto fits = [&] { return waiting == 0 || waiting + JobBytes(jobs_[next]) <= kMostWaitingBytes; };
    // Under `lock`: takes the next job and runs it unlocked.
    const auto take = [&](std::unique_lock<std::mutex>& lock) {
        const std::size_t i = next++;
        counted[i] = JobBytes(jobs_[i]);
        waiting += counted[i];
        mostWaiting_ = std::max(mostWaiting_, waiting);
        lock.unlock();
        Run(jobs_[i]);
        lock.lock();
        done[i] = 1;
        changed.notify_all();
    };
    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return next == jobs_.size() || fits(); });
            if (next == jobs_.size()) return;
            take(lock);
        }
    };
    const unsigned helpers = ThreadsAllowed()
                                 ? std::min({std::max(std::thread::hardware_concurrency(), 1u),
                                             kMaxRasterThreads, static_cast<unsigned>(jobs_.size())}) -
                                       1
                                 : 0;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // this thread does the rest
        }
    }
    {
        std::unique_lock lock(mutex);
        while (uploaded < jobs_.size()) {
            if (done[uploaded]) {
                Job& job = jobs_[uploaded];
                lock.unlock();
                // A raster that failed is left to Get, which reports it.
                if (job.surface && !job.fill) {
                    MakeRoom(Bytes(*job.surface), frame);
                    MakeTexture(job.key, std::move(job.surface), frame);
                }
                job.surface.reset();
                lock.lock();
                waiting -= counted[uploaded];
                ++uploaded;
                changed.notify_all();
            } else if (next < jobs_.size() && fits()) {
                take(lock);
            } else {
                changed.wait(lock);
            }
        }
    }
    for (std::thread& thread : threads) thread.join();
}

void TextureCache::MakeRoom(std::size_t bytes, std::uint64_t frame) {
    // What the frame's Trim would free for it anyway goes first, so that a raster never stands
    // beside the one it replaces.
    textures_.SetMaxBytes(budget_ > bytes ? budget_ - bytes : 0);
    textures_.Trim(frame);
    textures_.SetMaxBytes(budget_);
}

void TextureCache::Trim(std::uint64_t frame, int screenW, int screenH) {
    const std::size_t screen =
        static_cast<std::size_t>(std::max(screenW, 0)) * static_cast<std::size_t>(std::max(screenH, 0)) * 4;
    budget_ = std::max(kTextureBudget, kScreensKept * screen);
    textures_.SetMaxBytes(budget_);
    textures_.Trim(frame);
    dissolving_.Trim(frame);
}

}  // namespace engine
