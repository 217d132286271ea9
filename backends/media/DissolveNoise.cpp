#include "backends/media/DissolveNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr float kFrequency = 7.0f;  // noise cells across a texture
constexpr float kEdgeBand = 0.08f;  // width of the glowing edge, in dissolve units
constexpr int kTableSize = 256;

float Lattice(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

float ValueNoise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
    const float bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float RawNoise(float u, float v) {
    return 0.7f * ValueNoise(u * kFrequency, v * kFrequency) +
           0.3f * ValueNoise(u * kFrequency * 2.3f + 17.0f, v * kFrequency * 2.3f + 5.0f);
}

// Quantiles of the raw noise over the unit square, so that a dissolve of 0.5 removes half.
const std::array<float, kTableSize + 1>& Quantiles() {
    static const std::array<float, kTableSize + 1> table = [] {
        constexpr int kGrid = 256;
        std::vector<float> samples;
        samples.reserve(kGrid * kGrid);
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                samples.push_back(RawNoise((x + 0.5f) / kGrid, (y + 0.5f) / kGrid));
        std::sort(samples.begin(), samples.end());
        std::array<float, kTableSize + 1> q{};
        for (int i = 0; i < kTableSize; ++i) q[i] = samples[samples.size() * i / kTableSize];
        q[kTableSize] = samples.back() + 1e-6f;
        return q;
    }();
    return table;
}

std::uint32_t Mix(std::uint32_t pixel, float toward) {
    constexpr float kOrange[3] = {255, 170, 40};
    const float channel[3] = {static_cast<float>((pixel >> 16) & 0xff),
                              static_cast<float>((pixel >> 8) & 0xff), static_cast<float>(pixel & 0xff)};
    std::uint32_t out = pixel & 0xff000000u;
    for (int c = 0; c < 3; ++c) {
        const auto value = static_cast<std::uint32_t>(channel[c] + (kOrange[c] - channel[c]) * toward);
        out |= std::min(value, 255u) << (16 - 8 * c);
    }
    return out;
}

}  // namespace

int DissolveNoise::Step(float dissolve) {
    if (!(dissolve > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(dissolve * kSteps)), 1, kSteps);
}

float DissolveNoise::Value(float u, float v) {
    const auto& q = Quantiles();
    const float raw = RawNoise(u, v);
    const auto it = std::upper_bound(q.begin(), q.end(), raw);
    const int i = std::clamp(static_cast<int>(it - q.begin()) - 1, 0, kTableSize - 1);
    const float within = std::clamp((raw - q[i]) / std::max(q[i + 1] - q[i], 1e-9f), 0.0f, 0.999f);
    return (static_cast<float>(i) + within) / kTableSize;
}

SurfacePtr DissolveNoise::Apply(SDL_Surface& source, int step) {
    SurfacePtr out = MakeArgbSurface(source.w, source.h);
    if (!out) return nullptr;
    const float threshold = static_cast<float>(step) / kSteps;
    SDL_LockSurface(&source);
    for (int y = 0; y < source.h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(source.pixels) +
                                                                y * source.pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<char*>(out->pixels) + y * out->pitch);
        const float v = (y + 0.5f) / static_cast<float>(source.h);
        for (int x = 0; x < source.w; ++x) {
            const float n = Value((x + 0.5f) / static_cast<float>(source.w), v);
            if (n < threshold) {
                dst[x] = 0;
            } else if (n < threshold + kEdgeBand) {
                dst[x] = Mix(in[x], 1.0f - (n - threshold) / kEdgeBand);
            } else {
                dst[x] = in[x];
            }
        }
    }
    SDL_UnlockSurface(&source);
    return out;
}

}  // namespace engine
