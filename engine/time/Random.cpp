#include "engine/time/Random.h"

#include <cmath>

namespace engine {

namespace {
std::mt19937_64& State() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { State().seed(seed); }

std::mt19937_64& Random::Generator() { return State(); }

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive give both ends their chance.
    std::uniform_int_distribution<std::uint32_t> bits(0, 1u << 24);
    const float t = static_cast<float>(bits(State())) / static_cast<float>(1u << 24);
    return std::fma(max - min, t, min);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(State());
}

}  // namespace engine
