/*
 * Reduces samples to K-weighted energy sums, one per 10 ms step, and works out loudness from those
 * sums alone. Add runs each channel through its shelf and then its high pass, collects the squares
 * in a pending sum and stores it when a step is full. Integrated and Windows only read the stored
 * steps, so they can be asked at any point but leave out a step still being filled. Filter and
 * pending state carry over between calls to Add, so a programme may come in pieces as long as they
 * are in order.
 */
#include "bench/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace bench {
namespace {

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr double kStepSeconds = 0.01;
constexpr int kBlockSteps = 40;  // 400 ms
constexpr int kHopSteps = 10;    // 100 ms

}  // namespace

// Silence has no logarithm, so it gives minus infinity, which stays under any finite gate. The
// -0.691 offset cancels the K-weighting's gain near 1 kHz.
double LufsOf(double meanSquare) {
    if (meanSquare <= 0) return -std::numeric_limits<double>::infinity();
    return -0.691 + 10.0 * std::log10(meanSquare);
}

double LoudnessMeter::Biquad::Step(double x) {
    // Transposed direct form II.
    const double y = b0 * x + z1;
    // z1 needs the old z2, so it must be updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

LoudnessMeter::LoudnessMeter(int rate, int channels)
    : channels_(channels), stepFrames_(std::lround(rate * kStepSeconds)) {
    // The two K-weighting stages, from the analogue filters BS.1770's 48 kHz coefficients were
    // drawn from, so that any rate gets the same curve.
    const double pi = std::numbers::pi;
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        // The tangent makes up for the frequency warping of the bilinear transform, so the corner
        // stays at f0 at any rate.
        const double k = std::tan(pi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                           (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                           (1.0 - k / q + k * k) / a0};
        // One copy for each channel, as the delay state must not mix between channels.
        shelf_.assign(static_cast<std::size_t>(channels), shelf);
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator adds up to zero (1 - 2 + 1), so a constant offset in the samples adds no
        // loudness.
        const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        highPass_.assign(static_cast<std::size_t>(channels), highPass);
    }
}

void LoudnessMeter::Add(const float* interleaved, long frames) {
    for (long f = 0; f < frames; ++f) {
        for (int c = 0; c < channels_; ++c) {
            const auto ch = static_cast<std::size_t>(c);
            const double y = highPass_[ch].Step(shelf_[ch].Step(interleaved[f * channels_ + c]));
            // Channels are added, not averaged: the same tone in two channels reads 3 dB above
            // one.
            pending_ += y * y;
        }
        if (++pendingFrames_ == stepFrames_) {
            squares_.push_back(pending_);
            pending_ = 0;
            pendingFrames_ = 0;
        }
    }
}

double LoudnessMeter::Seconds() const {
    return static_cast<double>(squares_.size()) * kStepSeconds;
}

std::vector<double> LoudnessMeter::Windows(double window, double hop) const {
    const auto steps = static_cast<std::size_t>(std::lround(window / kStepSeconds));
    // At least one step, or the loop below would never move on.
    const auto hopSteps = static_cast<std::size_t>(std::max(1L, std::lround(hop / kStepSeconds)));
    std::vector<double> out;
    // Only whole windows count: 2 s is 200 steps, so 0.1 s windows every 0.1 s start at 0, 10, up
    // to 190, which makes 20.
    for (std::size_t start = 0; start + steps <= squares_.size(); start += hopSteps) {
        double sum = 0;
        for (std::size_t i = start; i < start + steps; ++i) sum += squares_[i];
        out.push_back(LufsOf(sum / static_cast<double>(steps * static_cast<std::size_t>(stepFrames_))));
    }
    return out;
}

double LoudnessMeter::Integrated() const {
    std::vector<double> blocks;  // mean squares
    // Under 400 ms of sound there is no block, and the result is minus infinity.
    for (std::size_t start = 0; start + kBlockSteps <= squares_.size(); start += kHopSteps) {
        double sum = 0;
        for (std::size_t i = start; i < start + kBlockSteps; ++i) sum += squares_[i];
        blocks.push_back(sum / static_cast<double>(kBlockSteps * stepFrames_));
    }
    const auto gatedMean = [&blocks](double gate) {
        double sum = 0;
        long n = 0;
        for (double z : blocks) {
            if (LufsOf(z) <= gate) continue;
            sum += z;
            ++n;
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated <= 0) return -std::numeric_limits<double>::infinity();
    // The relative gate never drops below the absolute one: a first pass at -65 would put it at
    // -75, so -70 stands. A first pass at -24.2 puts it at -34.2, which leaves out blocks at -36.
    return LufsOf(gatedMean(std::max(kAbsoluteGate, LufsOf(ungated) + kRelativeGate)));
}

}  // namespace bench
