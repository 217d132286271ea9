// The dissolve's pixels: the share it removes follows the amount, and its edge fades over a
// pixel or two instead of cutting the picture into hard-edged pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "backends/media/DissolveNoise.h"

using engine::DissolveNoise;

namespace {

constexpr int kSide = 240;

engine::SurfacePtr OpaqueSquare() {
    engine::SurfacePtr surface = engine::MakeArgbSurface(kSide, kSide);
    SDL_FillRect(surface.get(), nullptr, 0xff2a9d8fu);
    return surface;
}

std::vector<std::uint32_t> Dissolved(int level) {
    engine::SurfacePtr source = OpaqueSquare();
    const DissolveNoise::Field field = DissolveNoise::FieldFor(kSide, kSide);
    std::vector<std::uint32_t> out(kSide * kSide, 0xdeadbeefu);
    DissolveNoise::Apply(*source, field, level, out.data(), kSide * 4, 0, kSide);
    return out;
}

int Alpha(std::uint32_t pixel) {
    return static_cast<int>(pixel >> 24);
}

}  // namespace

TEST(DissolveNoise, LevelsRunFromIntactToGone) {
    EXPECT_EQ(DissolveNoise::Level(0), 0);
    EXPECT_EQ(DissolveNoise::Level(-0.5f), 0);
    EXPECT_EQ(DissolveNoise::Level(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(DissolveNoise::Level(1e-6f), 1);
    EXPECT_EQ(DissolveNoise::Level(1), DissolveNoise::kLevels);
    EXPECT_EQ(DissolveNoise::Level(3), DissolveNoise::kLevels);
}

TEST(DissolveNoise, RemovesTheShareOfTheAmount) {
    for (const int level : {1, 64, 128, 192, DissolveNoise::kLevels}) {
        const std::vector<std::uint32_t> pixels = Dissolved(level);
        double gone = 0;
        for (std::uint32_t p : pixels) gone += 1.0 - Alpha(p) / 255.0;
        const double share = gone / static_cast<double>(pixels.size());
        EXPECT_NEAR(share, static_cast<double>(level) / DissolveNoise::kLevels, 0.05) << "level " << level;
    }
}

TEST(DissolveNoise, TheEdgeFadesOverAPixelOrTwo) {
    const std::vector<std::uint32_t> pixels = Dissolved(DissolveNoise::kLevels / 2);
    int partly = 0, steps = 0, cliffs = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int a = Alpha(pixels[y * kSide + x]);
            partly += a > 0 && a < 255;
            for (const int next : {x + 1 < kSide ? Alpha(pixels[y * kSide + x + 1]) : a,
                                   y + 1 < kSide ? Alpha(pixels[(y + 1) * kSide + x]) : a}) {
                if (next == a) continue;
                ++steps;
                cliffs += std::abs(next - a) > 230;
            }
        }
    EXPECT_GT(partly, 0);
    ASSERT_GT(steps, 0);
    // A hard edge goes from nothing to all at once between neighbours, everywhere along it.
    EXPECT_LT(static_cast<double>(cliffs) / steps, 0.05) << cliffs << " of " << steps;
}

TEST(DissolveNoise, TheBurningEdgeTurnsOrangeAndTheRestKeepsItsColour) {
    const std::vector<std::uint32_t> pixels = Dissolved(DissolveNoise::kLevels / 2);
    int orange = 0, kept = 0;
    for (std::uint32_t p : pixels) {
        if (Alpha(p) == 0) continue;
        if ((p & 0xffffffu) == 0x2a9d8fu)
            ++kept;
        else if (((p >> 16) & 0xffu) > 0x2a)
            ++orange;
    }
    EXPECT_GT(orange, 0);
    EXPECT_GT(kept, orange);
}

// The noise is made the first time a sprite dissolves, on the render thread: its scratch must not
// sit on that thread's stack, whose pages would stay resident for good. A thread with a stack far
// smaller than the scratch makes it, and reads the values the dissolve has always had.
TEST(DissolveNoise, TheNoiseIsMadeWithinASmallStackAndKeepsItsValues) {
    struct Point {
        float u, v, value;
    };
    static constexpr Point kPoints[] = {{0.1f, 0.2f, 0.0819158852f},
                                        {0.5f, 0.5f, 0.889522552f},
                                        {0.93f, 0.07f, 0.779815853f},
                                        {0.33f, 0.81f, 0.801678061f},
                                        {0.0f, 1.0f, 0.501159668f}};
    std::vector<float> read;
    const auto readAll = [](void* out) {
        for (const Point& point : kPoints)
            static_cast<std::vector<float>*>(out)->push_back(DissolveNoise::Value(point.u, point.v));
        return 0;
    };
    SDL_Thread* thread = SDL_CreateThreadWithStackSize(readAll, "noise", 128 * 1024, &read);
    ASSERT_NE(thread, nullptr) << SDL_GetError();
    SDL_WaitThread(thread, nullptr);
    ASSERT_EQ(read.size(), std::size(kPoints));
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_FLOAT_EQ(read[i], kPoints[i].value) << i;
}
