#pragma once

// The background tune: 16 bars at 120 bpm in C major that loop with no seam.

#include "tools/synth/Voices.h"

namespace synth {

inline constexpr int kMusicBpm = 120;
inline constexpr int kMusicBars = 16;
// Exactly the bars, to the sample: 4 beats of half a second each.
inline constexpr long kMusicSamples = static_cast<long>(kMusicBars) * 4 * kSampleRate * 60 / kMusicBpm;

Buffer musicLoop();

}  // namespace synth
