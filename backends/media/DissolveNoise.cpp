#include "backends/media/DissolveNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace engine {
namespace {

constexpr int kTile = 256;           // the shared noise tile's side
constexpr float kFrequency = 5.0f;   // noise cells across a texture in the coarse octave
constexpr float kEdgePixels = 2.0f;  // how far the fade reaches, in pixels of the raster
constexpr float kGlowPixels = 4.0f;  // and the orange band beyond it
constexpr float kMaxValue = 65535.0f;

std::uint32_t Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Gradient noise: smooth, with none of the square cells a lattice of values shows.
float Gradient(int ix, int iy, float dx, float dy) {
    const float angle = static_cast<float>(Hash(ix, iy) & 0xffffu) * (6.2831853f / 65536.0f);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

float Perlin(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const float tx = Fade(dx), ty = Fade(dy);
    const float top = std::lerp(Gradient(ix, iy, dx, dy), Gradient(ix + 1, iy, dx - 1, dy), tx);
    const float bottom =
        std::lerp(Gradient(ix, iy + 1, dx, dy - 1), Gradient(ix + 1, iy + 1, dx - 1, dy - 1), tx);
    return std::lerp(top, bottom, ty);
}

// Two octaves, the finer one turned so that the two lattices never line up.
float RawNoise(float u, float v) {
    const float x = u * kFrequency, y = v * kFrequency;
    const float rx = 0.8f * x - 0.6f * y, ry = 0.6f * x + 0.8f * y;
    return 0.7f * Perlin(x, y) + 0.3f * Perlin(rx * 2.3f + 17.3f, ry * 2.3f + 5.1f);
}

// The noise over the unit square, each value replaced by its rank, so that a dissolve of 0.5
// removes half of a sprite. Its scratch is on the heap: on the stack it would take half a
// megabyte of the render thread's, which stays resident for good once touched.
const std::array<std::uint16_t, kTile * kTile>& Tile() {
    static std::array<std::uint16_t, kTile * kTile> tile{};
    static const bool made = [] {
        std::vector<float> raw(tile.size());
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                raw[y * kTile + x] = RawNoise((x + 0.5f) / kTile, (y + 0.5f) / kTile);
        static_assert(kTile * kTile - 1 <= 0xffff, "a tile's places are counted in 16 bits");
        std::vector<std::uint16_t> order(tile.size());
        std::iota(order.begin(), order.end(), std::uint16_t{0});
        std::sort(order.begin(), order.end(),
                  [&](std::uint16_t a, std::uint16_t b) { return raw[a] < raw[b]; });
        for (std::size_t rank = 0; rank < order.size(); ++rank)
            tile[order[rank]] = static_cast<std::uint16_t>(rank * 65536 / order.size());
        return true;
    }();
    (void)made;
    return tile;
}

// The tile at (u, v) in [0,1], sampled between its values, in 0..65535.
float Sample(float u, float v) {
    const auto& tile = Tile();
    const float x = std::clamp(u * kTile - 0.5f, 0.0f, kTile - 1.0f);
    const float y = std::clamp(v * kTile - 0.5f, 0.0f, kTile - 1.0f);
    const int x0 = std::min(static_cast<int>(x), kTile - 2), y0 = std::min(static_cast<int>(y), kTile - 2);
    const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
    const auto at = [&](int cx, int cy) { return static_cast<float>(tile[cy * kTile + cx]); };
    const float top = std::lerp(at(x0, y0), at(x0 + 1, y0), tx);
    const float bottom = std::lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return std::lerp(top, bottom, ty);
}

std::uint32_t Burn(std::uint32_t pixel, float alpha, float toward) {
    constexpr float kOrange[3] = {255, 170, 40};
    std::uint32_t out = static_cast<std::uint32_t>(static_cast<float>(pixel >> 24) * alpha + 0.5f) << 24;
    for (int c = 0; c < 3; ++c) {
        const auto channel = static_cast<float>((pixel >> (16 - 8 * c)) & 0xffu);
        const auto value = static_cast<std::uint32_t>(channel + (kOrange[c] - channel) * toward + 0.5f);
        out |= std::min(value, 255u) << (16 - 8 * c);
    }
    return out;
}

}  // namespace

int DissolveNoise::Level(float dissolve) {
    if (!(dissolve > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(dissolve * kLevels)), 1, kLevels);
}

float DissolveNoise::Value(float u, float v) {
    return Sample(u, v) / 65536.0f;
}

DissolveNoise::Field DissolveNoise::FieldFor(int w, int h) {
    Field field;
    field.w = std::max(w, 0);
    field.h = std::max(h, 0);
    field.values.resize(static_cast<std::size_t>(field.w) * static_cast<std::size_t>(field.h));
    for (int y = 0; y < field.h; ++y) {
        const float v = (y + 0.5f) / static_cast<float>(field.h);
        for (int x = 0; x < field.w; ++x)
            field.values[static_cast<std::size_t>(y) * field.w + x] =
                static_cast<std::uint16_t>(Sample((x + 0.5f) / static_cast<float>(field.w), v));
    }
    return field;
}

void DissolveNoise::Apply(const SDL_Surface& source, const Field& field, int level, void* pixels, int pitch,
                          int first, int count) {
    const float threshold = static_cast<float>(level) / kLevels * kMaxValue;
    const int w = std::min(field.w, source.w), h = std::min({field.h, source.h, first + count});
    for (int y = std::max(first, 0); y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(source.pixels) +
                                                                y * source.pitch);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels) + (y - first) * pitch);
        const std::uint16_t* row = field.values.data() + static_cast<std::size_t>(y) * field.w;
        const std::uint16_t* next = y + 1 < field.h ? row + field.w : row - (y > 0 ? field.w : 0);
        for (int x = 0; x < w; ++x) {
            const float past = static_cast<float>(row[x]) - threshold;
            if (past <= 0) {
                out[x] = 0;
                continue;
            }
            // How far the edge is, in pixels: the noise over it, over how fast the noise changes here.
            const float dx = static_cast<float>(row[x + 1 < field.w ? x + 1 : std::max(x - 1, 0)]) - row[x];
            const float dy = static_cast<float>(next[x]) - row[x];
            const float pixelsIn = past / std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
            if (pixelsIn >= kEdgePixels + kGlowPixels) {
                out[x] = in[x];
                continue;
            }
            const float t = std::min(pixelsIn / kEdgePixels, 1.0f);
            out[x] = Burn(in[x], t * t * (3 - 2 * t), 1 - pixelsIn / (kEdgePixels + kGlowPixels));
        }
    }
}

}  // namespace engine
