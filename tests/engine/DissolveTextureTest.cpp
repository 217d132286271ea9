// A dissolving sprite's texture is rewritten a few rows at a time as its level moves: what it
// holds at each level is the whole raster dissolved at once, row for row.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/media/DissolveNoise.h"
#include "backends/media/MissingAssets.h"
#include "backends/media/TextureCache.h"
#include "tests/engine/BackendTestAssets.h"

namespace {

constexpr int kW = 301, kH = 517;  // more rows than one pass writes, and not a whole number of passes

// The pixels of `texture` (kW x kH) copied 1:1 and unblended onto a surface.
engine::SurfacePtr Pixels(SDL_Renderer* renderer, SDL_Texture* texture) {
    engine::SurfacePtr out = engine::MakeArgbSurface(kW, kH);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    const SDL_Rect whole{0, 0, kW, kH};
    SDL_RenderCopy(renderer, texture, nullptr, &whole);
    SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
    SDL_SetTextureBlendMode(texture, mode);
    return out;
}

std::uint32_t At(const SDL_Surface& surface, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface.pixels) +
                                                  y * surface.pitch)[x];
}

}  // namespace

TEST(DissolveTexture, EachLevelHoldsTheWholeRasterDissolvedAtOnce) {
    BackendTestAssets assets;
    // Two colours, so that a row written in the wrong place shows.
    const engine::AssetId sprite = assets.Svg(
        "halves.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"50\" viewBox=\"0 0 30 50\">"
        "<rect width=\"30\" height=\"50\" fill=\"#2a9d8f\"/><rect y=\"20\" width=\"30\" height=\"9\" "
        "fill=\"#e76f51\"/><circle cx=\"15\" cy=\"40\" r=\"6\" fill=\"#264653\"/></svg>");
    engine::SurfacePtr target = engine::MakeArgbSurface(kW, kH);
    engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    engine::MissingAssets missing;
    engine::TextureCache textures(renderer.get(), missing);
    const engine::TextureCache::Found whole = textures.Get(sprite, kW, kH, 0, 1);
    ASSERT_EQ(whole.w, kW);
    ASSERT_EQ(whole.h, kH);
    const engine::SurfacePtr base = Pixels(renderer.get(), whole.texture);
    const engine::DissolveNoise::Field field = engine::DissolveNoise::FieldFor(kW, kH);
    std::uint64_t frame = 1;
    for (const int level : {40, 128, 129, 250, 3}) {
        const engine::TextureCache::Found found = textures.Get(sprite, kW, kH, level, frame);
        ASSERT_NE(found.texture, whole.texture);
        const engine::SurfacePtr drawn = Pixels(renderer.get(), found.texture);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(kW) * kH);
        engine::DissolveNoise::Apply(*base, field, level, expected.data(), kW * 4, 0, kH);
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                wrong += At(*drawn, x, y) != expected[static_cast<std::size_t>(y) * kW + x];
        EXPECT_EQ(wrong, 0) << "level " << level;
        textures.Trim(frame++, kW, kH);
    }
}
