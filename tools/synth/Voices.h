#pragma once

// The building blocks every sound is made from: noise, oscillators, envelopes, filters and a plucked string.
// Everything runs in double precision per sample; buffers are stored as float.

#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Whole samples in `seconds`, rounded to nearest.
long samplesFor(double seconds);
double noteHz(double midi);
double dbToGain(double db);

// PCG32: our own generator so the noise is the same on every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint32_t next();
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)

private:
    std::uint64_t state_;
};

// Phase accumulator; the frequency may change every sample. Saw and pulse are band-limited with PolyBLEP
// so the cartoon buzzes stay smooth instead of fizzing with aliases.
class Osc {
public:
    enum class Shape { Sine, Triangle, Saw, Pulse };
    explicit Osc(Shape shape, double width = 0.5) : shape_(shape), width_(width) {}
    double next(double hz);

private:
    Shape shape_;
    double width_;
    double phase_ = 0.0;
};

// Trapezoidal state-variable filter: stays stable while the cutoff sweeps fast.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double cutoffHz, double q);
    double low(double x, double cutoffHz, double q) { return process(x, cutoffHz, q).low; }
    double band(double x, double cutoffHz, double q) { return process(x, cutoffHz, q).band; }
    double high(double x, double cutoffHz, double q) { return process(x, cutoffHz, q).high; }

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

class OnePole {
public:
    double low(double x, double cutoffHz);
    double high(double x, double cutoffHz) { return x - low(x, cutoffHz); }

private:
    double z_ = 0.0;
};

// Linear rise over `attack`, then exponential fall with time constant `tau`. Zero before t = 0.
double attackDecay(double t, double attack, double tau);
// Linear rise, hold, then a cosine release that ends exactly at zero at `length` seconds.
double gate(double t, double attack, double length, double release);
// Cosine taper from 1 down to 0 over the last `release` seconds before `length`.
double tailTaper(double t, double length, double release);

// Karplus-Strong string: a burst of soft noise circulating in a damped, fine-tuned delay line.
// `t60` is how long the string takes to fall by 60 dB; `brightness` (0..1) shapes the pick.
Buffer pluck(double hz, double seconds, double t60, double brightness, Rng& rng);

}  // namespace synth
