/*
 * Turns an eased move or scaling into evenly spaced keys on a clip; both public functions hand the
 * same sampler a small callback that writes their own kind of key.
 */
#include <algorithm>

#include "scenes/boot/BootParts.h"

namespace scenes::boot {

namespace {
// Samples per second of an eased stretch: smooth at 60 frames a second.
constexpr float kSamplesPerSecond = 30;

template <class Key>
void EasedKeys(float t0, float t1, engine::Vec3 from, engine::Vec3 to, engine::Ease ease, Key key) {
    // Rounded down, but at least one step, which also keeps the division below from zero: 0.42 s
    // gives 12 steps and so 13 keys, both ends included.
    const int steps = std::max(1, static_cast<int>((t1 - t0) * kSamplesPerSecond));
    for (int i = 0; i <= steps; ++i) {
        const float p = static_cast<float>(i) / static_cast<float>(steps);
        key(t0 + (t1 - t0) * p, engine::Lerp(from, to, engine::Evaluate(ease, p)));
    }
}
}  // namespace

void MoveKeys(engine::ClipBuilder& clip, const std::string& path, float t0, float t1, engine::Vec3 from,
              engine::Vec3 to, engine::Ease ease) {
    EasedKeys(t0, t1, from, to, ease, [&](float t, engine::Vec3 v) { clip.Position(path, t, v); });
}

void ScaleKeys(engine::ClipBuilder& clip, const std::string& path, float t0, float t1, engine::Vec3 from,
               engine::Vec3 to, engine::Ease ease) {
    EasedKeys(t0, t1, from, to, ease, [&](float t, engine::Vec3 v) { clip.Scale(path, t, v); });
}

}  // namespace scenes::boot
