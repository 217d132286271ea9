/*
 * Forwards to the random stream of the current engine, so seeding, both kinds of draw and direct
 * generator use share one sequence.
 */
#include "engine/time/Random.h"

#include "engine/Engine.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    Engine::Current().random.Seed(seed);
}
std::mt19937_64& Random::Generator() {
    return Engine::Current().random.Generator();
}
float Random::Range(float min, float max) {
    return Engine::Current().random.Range(min, max);
}
int Random::Range(int min, int maxExclusive) {
    return Engine::Current().random.Range(min, maxExclusive);
}

}  // namespace engine
