// A sprite whose size is animated: the sizes it passes through hang on the frame rate, so a
// later start at another rate must still find on disk every raster it draws, while a size
// that holds and every capture get rasters of their own size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "backends/media/MissingAssets.h"
#include "backends/media/TextureCache.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/TempFolder.h"

namespace {

std::set<std::string> RasterFiles(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().filename().string());
    return files;
}

// One start of the window's drawing: a texture cache of its own over a software renderer.
class WindowStart {
public:
    explicit WindowStart(const std::filesystem::path& cache)
        : surface_(engine::MakeArgbSurface(64, 64)),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get())),
          textures_(renderer_.get(), missing_) {
        textures_.SetDiskCache(cache);
    }
    // Draws `sprite` at `side` px square in frame `frame`; `clock` as the window gives it.
    engine::TextureCache::Found Draw(engine::AssetId sprite, float side, std::optional<double> clock) {
        textures_.Prepare({{sprite, side, side}}, frame_, clock);
        const engine::TextureCache::Found found = textures_.Get(sprite, side, side, 0, frame_);
        textures_.Trim(frame_++, 64, 64);
        return found;
    }

private:
    engine::SurfacePtr surface_;
    engine::RendererPtr renderer_;
    engine::MissingAssets missing_;
    engine::TextureCache textures_;
    std::uint64_t frame_ = 1;
};

// A pop-in that overshoots and settles, as the logo's sprites do: 12 px to 300 px in 0.6 s.
float PopIn(double t) {
    const double u = std::min(t / 0.6, 1.0) - 1, c1 = 1.70158, c3 = c1 + 1;
    return static_cast<float>(12 + 288 * (1 + c3 * u * u * u + c1 * u * u));
}

// The last raster drawn, after the pop-in and 0.5 s held, at `fps` frames a second; the
// frames after the first fall `phase` later than a whole number of frames.
engine::TextureCache::Found PlayPopIn(WindowStart& start, engine::AssetId sprite, double fps, double phase) {
    engine::TextureCache::Found last;
    last = start.Draw(sprite, PopIn(0), 100);
    for (double t = 1 / fps + phase; t < 1.1; t += 1 / fps) last = start.Draw(sprite, PopIn(t), 100 + t);
    return last;
}

}  // namespace

TEST(SpriteSizeTween, ALaterStartAtAnotherFrameRateRasterisesNothing) {
    BackendTestAssets assets;
    TempFolder cache;
    const engine::AssetId star = assets.SvgRect("star.svg", 10, 10, "#ffd166");
    struct Rates {
        double first, later, phase;
    };
    for (const Rates rates : {Rates{60, 1000, 0.0007}, Rates{240, 50, 0.013}, Rates{144, 97, 0.004}}) {
        std::filesystem::remove_all(cache.Path());
        std::filesystem::create_directories(cache.Path());
        {
            WindowStart first(cache.Path());
            const engine::TextureCache::Found settled = PlayPopIn(first, star, rates.first, 0.002);
            EXPECT_EQ(settled.w, 300) << "a size that holds is drawn from a raster of its own";
        }
        const std::set<std::string> kept = RasterFiles(cache.Path());
        WindowStart later(cache.Path());
        const engine::TextureCache::Found settled = PlayPopIn(later, star, rates.later, rates.phase);
        EXPECT_EQ(settled.w, 300);
        EXPECT_EQ(RasterFiles(cache.Path()), kept)
            << rates.first << " then " << rates.later << " frames a second";
    }
}

TEST(SpriteSizeTween, ACaptureDrawsEverySizeFromARasterOfItsOwn) {
    BackendTestAssets assets;
    TempFolder cache;
    const engine::AssetId star = assets.SvgRect("star.svg", 10, 10, "#ffd166");
    WindowStart start(cache.Path());
    for (float side : {100.0f, 104.0f, 97.0f, 101.0f})
        EXPECT_EQ(start.Draw(star, side, std::nullopt).w, side);
}

TEST(SpriteSizeTween, ASizeOnTheMoveIsDrawnFromANearRaster) {
    BackendTestAssets assets;
    TempFolder cache;
    const engine::AssetId star = assets.SvgRect("star.svg", 10, 10, "#ffd166");
    WindowStart start(cache.Path());
    double clock = 5;
    for (float side = 40; side < 200; side *= 1.03f, clock += 0.016) {
        const engine::TextureCache::Found found = start.Draw(star, side, clock);
        ASSERT_NE(found.texture, nullptr);
        // Within a step of the ladder (2^(1/6)), and its rounding to whole pixels.
        EXPECT_LT(std::fabs(std::log(static_cast<float>(found.w) / side)), 0.13f) << side;
    }
    EXPECT_LE(RasterFiles(cache.Path()).size(), 16u) << "only the ladder's sizes, six an octave";
}
