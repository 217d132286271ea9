#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's random draws, from the stream of the engine running the current frame.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform integer in [min, max), like an index draw.
    static int Range(int min, int maxExclusive);
    static std::mt19937_64& Generator();
};

}  // namespace engine
