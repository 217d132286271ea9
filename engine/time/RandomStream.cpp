/*
 * Draws uniform numbers from one generator, so a result depends on the seed and on the draws
 * before it.
 */
#include "engine/time/RandomStream.h"

#include <cmath>
#include <utility>

namespace engine {

float RandomStream::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive give both ends their chance.
    std::uniform_int_distribution<std::uint32_t> bits(0, 1u << 24);
    const float t = static_cast<float>(bits(generator_)) / static_cast<float>(1u << 24);
    return std::fma(max - min, t, min);
}

int RandomStream::Range(int min, int maxExclusive) {
    // An empty range returns min and takes nothing from the generator.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(generator_);
}

}  // namespace engine
