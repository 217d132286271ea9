/*
 * Makes sound one sample at a time: small helpers convert units, oscillators and filters give one
 * value per call, and envelopes are pure functions of time. Oscillators, filters and the generator
 * carry state between calls, so each voice needs its own instance, stepped in sample order. The
 * plucked string fills a delay line with filtered noise, then circulates it into a buffer.
 */
#include "tools/synth/Voices.h"

#include <algorithm>
#include <cmath>

namespace synth {

long samplesFor(double seconds) {
    return std::lround(seconds * kSampleRate);
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

Rng::Rng(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    next();
}

std::uint32_t Rng::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    // The mask keeps the left shift below 32: a rot of 0 shifts by 0, not by an undefined 32.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

double Rng::uniform() {
    return next() / 4294967296.0;
}

double Rng::bipolar() {
    return 2.0 * uniform() - 1.0;
}

namespace {

// Softens the step of a naive waveform that wraps at phase 0; dt is the phase increment.
double polyBlep(double phase, double dt) {
    // The correction runs from -1 to 0 just after the wrap and from 0 to 1 just before it, so
    // adding it to a rising edge brings both sides to zero at the jump.
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

double Osc::next(double hz) {
    // Capped below half a cycle so the two polyBlep windows cannot overlap and one subtraction is
    // enough to wrap the phase.
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.49);
    double out = 0.0;
    switch (shape_) {
        case Shape::Sine:
            out = std::sin(2.0 * kPi * phase_);
            break;
        case Shape::Triangle:
            // Starts at zero and rising, like the sine, so a note never begins on a step.
            out = phase_ < 0.25 ? 4.0 * phase_ : (phase_ < 0.75 ? 2.0 - 4.0 * phase_ : 4.0 * phase_ - 4.0);
            break;
        case Shape::Saw: {
            double p = phase_ + 0.5;  // centred so the first sample is zero
            if (p >= 1.0) p -= 1.0;
            out = 2.0 * p - 1.0 - polyBlep(p, dt);
            break;
        }
        case Shape::Pulse: {
            out = phase_ < width_ ? 1.0 : -1.0;
            out += polyBlep(phase_, dt);
            double falling = phase_ - width_;
            if (falling < 0.0) falling += 1.0;
            out -= polyBlep(falling, dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return out;
}

Svf::Out Svf::process(double x, double cutoffHz, double q) {
    // tan() runs off to infinity at half the sample rate, so the cutoff stops at 19845 Hz.
    const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both memories move on here, so call just one of process(), low(), band() or high() per
    // sample; a second call would advance the filter twice.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

double OnePole::low(double x, double cutoffHz) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    z_ += a * (x - z_);
    return z_;
}

double attackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

double tailTaper(double t, double length, double release) {
    if (t >= length) return 0.0;
    const double start = length - release;
    // A zero release returns here for every t before length, so the division below never sees
    // zero.
    if (t <= start) return 1.0;
    return 0.5 * (1.0 + std::cos(kPi * (t - start) / release));
}

double gate(double t, double attack, double length, double release) {
    if (t < 0.0) return 0.0;
    const double rise = t < attack ? t / attack : 1.0;
    return rise * tailTaper(t, length, release);
}

Buffer pluck(double hz, double seconds, double t60, double brightness, Rng& rng) {
    // The loop is delay line + half a sample from the averager + a fractional all-pass that fine-tunes it.
    const double period = kSampleRate / hz - 0.5;
    // Taking 0.1 off first keeps frac between 0.1 and 1.1, clear of 0, where the all-pass
    // coefficient would reach 1. At 440 Hz the period is 99.73, giving 99 cells and frac 0.73.
    const auto whole = static_cast<long>(period - 0.1);
    const double frac = period - static_cast<double>(whole);
    const double apCoef = (1.0 - frac) / (1.0 + frac);
    // The wave goes round hz times a second, so t60 * hz passes multiply to 10^-3, which is -60
    // dB.
    const double loss = std::pow(10.0, -3.0 / (t60 * hz));

    std::vector<double> line(static_cast<std::size_t>(whole));
    OnePole pick;
    const double pickHz = 400.0 + brightness * 6000.0;
    double mean = 0.0;
    for (auto& s : line) {
        s = pick.low(rng.bipolar(), pickHz);
        mean += s;
    }
    // A DC-free burst keeps the string from thumping as it settles.
    mean /= static_cast<double>(line.size());
    for (auto& s : line) s -= mean;

    Buffer out(static_cast<std::size_t>(samplesFor(seconds)));
    std::size_t idx = 0;
    double prev = 0.0;
    double apIn = 0.0;
    double apOut = 0.0;
    for (auto& o : out) {
        // Read before write: this cell was last filled one full lap ago, and that lap is the
        // delay.
        const double cur = line[idx];
        o = static_cast<float>(cur);
        const double avg = 0.5 * (cur + prev);
        prev = cur;
        const double ap = apCoef * avg + apIn - apCoef * apOut;
        apIn = avg;
        apOut = ap;
        line[idx] = loss * ap;
        idx = (idx + 1) % line.size();
    }
    return out;
}

}  // namespace synth
