#pragma once
#include <cstdint>
#include <random>

namespace engine {

// One engine's stream of random draws, seeded once (--seed) so a run can be replayed.
class RandomStream {
public:
    RandomStream() : generator_(std::random_device{}()) {}
    void Seed(std::uint64_t seed) { generator_.seed(seed); }
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max), like an index draw.
    int Range(int min, int maxExclusive);
    std::mt19937_64& Generator() { return generator_; }

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
