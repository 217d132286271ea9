#pragma once

// Whole-buffer operations: placing one sound inside another, edges, levels.

#include "tools/synth/Voices.h"

namespace synth {

// Adds src into dst starting at `offset`; whatever runs past the end is dropped.
void mixAt(Buffer& dst, const Buffer& src, long offset, double gain);
// Same, but what runs past the end comes back in at the start, so a loop's last notes ring on
// across the loop point instead of being cut.
void mixWrapped(Buffer& dst, const Buffer& src, long offset, double gain);

// Raised-cosine fade in and out so no sound starts or stops on a step.
void fadeEdges(Buffer& buf, double inSeconds, double outSeconds);
// Gentle high-pass that takes out the offset pulses and noise bursts can leave.
void removeRumble(Buffer& buf);
// Feedback echo that treats the buffer as a loop, so its repeats wrap around seamlessly too.
void loopEcho(Buffer& buf, long delaySamples, double feedback, double wet);

double peakOf(const Buffer& buf);
void scaleToPeak(Buffer& buf, double peakDb);
// How loud a sound is heard: the RMS of its loudest tenth of a second (of all of it when it is
// shorter), in dB of full scale. A long sound does not count as louder than a short one.
double loudnessOf(const Buffer& buf);
void scaleToLoudness(Buffer& buf, double db);
// Turns the gain down, smoothly and a moment ahead, wherever a sample would pass `ceilingDb`,
// and lets it back over `releaseSeconds`; the rest of the sound is untouched. A loop is treated
// as a ring, so its gain runs on across the loop point.
void limitPeaks(Buffer& buf, double ceilingDb, double releaseSeconds, bool loops);
// Sample-by-sample soft knee above `threshold` (0..1); memoryless, so it cannot break a loop.
void softLimit(Buffer& buf, double threshold);

}  // namespace synth
