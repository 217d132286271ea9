// A scene's entry rasterises many sprites at once: each is uploaded as soon as it is made, so
// the pixels waiting for upload stay within a bound, and the frame still gets every sprite at
// its own size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/media/MissingAssets.h"
#include "backends/media/TextureCache.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/TempFolder.h"

namespace {

struct Case {
    const char* name;
    int count, side;
    bool onDisk;  // a later start: every raster loaded from the disk cache
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RasterUpload : public testing::TestWithParam<Case> {};

TEST_P(RasterUpload, WaitingPixelsStayWithinTheBoundAndEverySpriteIsMadeThatFrame) {
    const Case c = GetParam();
    BackendTestAssets assets;
    TempFolder cache;
    std::vector<engine::AssetId> sprites;
    for (int i = 0; i < c.count; ++i)
        sprites.push_back(assets.SvgRect("sprite" + std::to_string(i) + ".svg", 10, 10, "#2a9d8f"));
    std::vector<engine::TextureCache::Want> wants;
    for (engine::AssetId id : sprites)
        wants.push_back({id, static_cast<float>(c.side), static_cast<float>(c.side)});
    const auto start = [&](std::uint64_t frame) {
        engine::SurfacePtr surface = engine::MakeArgbSurface(64, 64);
        engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
        engine::MissingAssets missing;
        engine::TextureCache textures(renderer.get(), missing);
        textures.SetDiskCache(cache.Path());
        textures.Prepare(wants, frame, std::nullopt);
        EXPECT_EQ(textures.TextureCount(), sprites.size());
        for (engine::AssetId id : sprites) {
            const engine::TextureCache::Found found =
                textures.Get(id, static_cast<float>(c.side), static_cast<float>(c.side), 0, frame);
            EXPECT_EQ(found.w, c.side);
            EXPECT_EQ(found.h, c.side);
        }
        // Get made nothing more: Prepare had made every sprite.
        EXPECT_EQ(textures.TextureCount(), sprites.size());
        const std::size_t one = static_cast<std::size_t>(c.side) * c.side * 4;
        EXPECT_GT(textures.MostWaitingBytes(), 0u);
        EXPECT_LE(textures.MostWaitingBytes(), std::max(engine::TextureCache::kMostWaitingBytes, one));
    };
    start(1);
    if (c.onDisk) start(1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterUpload,
                         testing::Values(Case{"ManySmall", 40, 160, false}, Case{"SomeLarge", 8, 420, false},
                                         Case{"LargerThanTheBound", 3, 900, false},
                                         Case{"LaterStart", 8, 420, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

TEST(RasterUpload, ARasterIsMadeOnlyOnceTheOneItReplacesHasGone) {
    BackendTestAssets assets;
    const engine::AssetId before = assets.SvgRect("before.svg", 10, 10, "#2a9d8f");
    const engine::AssetId after = assets.SvgRect("after.svg", 10, 10, "#e76f51");
    engine::SurfacePtr surface = engine::MakeArgbSurface(64, 64);
    engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    engine::MissingAssets missing;
    engine::TextureCache textures(renderer.get(), missing);
    // Each of them larger than half the textures kept beyond a frame's own.
    constexpr float kSide = 800;
    textures.Prepare({{before, kSide, kSide}}, 1, std::nullopt);
    textures.Get(before, kSide, kSide, 0, 1);
    textures.Trim(1, 64, 64);
    textures.Prepare({{after, kSide, kSide}}, 2, std::nullopt);
    EXPECT_EQ(textures.TextureCount(), 1u);
    EXPECT_EQ(textures.Get(after, kSide, kSide, 0, 2).w, 800);
    textures.Trim(2, 64, 64);
    EXPECT_EQ(textures.TextureCount(), 1u);
}
