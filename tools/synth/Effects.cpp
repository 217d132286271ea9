/*
 * Builds the game's effects from oscillators, filters and seeded noise, one sample at a time. The
 * helpers at the top make reusable pieces, such as a ping or a noise sweep, and the recipes below
 * layer them with mixAt or run a sample loop of their own. Oscillators and filters carry state
 * from one sample to the next, so these loops have to run in time order. Fixed seeds make a recipe
 * repeat the same noise on every run.
 */
#include "tools/synth/Effects.h"

#include <array>
#include <cmath>

#include "tools/synth/Mix.h"

namespace synth {

namespace {

Buffer silence(double seconds) {
    return Buffer(static_cast<std::size_t>(samplesFor(seconds)));
}

double timeAt(std::size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// Exponential glide from `from` to `to` over `length` seconds, then holding.
double glide(double t, double length, double from, double to) {
    const double x = std::min(std::max(t / length, 0.0), 1.0);
    // The ratio makes equal times cover equal musical intervals: halfway from 900 to 380 the
    // result is about 585, not 640. Both ends must be non-zero and of the same sign.
    return from * std::pow(to / from, x);
}

// Decaying sine partial; starts at phase zero so it needs no fade of its own.
Buffer ping(double hz, double seconds, double attack, double tau) {
    Buffer out = silence(seconds);
    Osc osc(Osc::Shape::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        out[i] = static_cast<float>(osc.next(hz) * attackDecay(t, attack, tau) * tailTaper(t, seconds, 0.01));
    }
    return out;
}

// One swallow: a throaty pulse through a falling formant plus a falling sine "bloop".
Buffer glug(double fromHz, double toHz, double seconds) {
    Buffer out = silence(seconds);
    Osc bloop(Osc::Shape::Sine);
    Osc throat(Osc::Shape::Pulse, 0.18);
    Svf formant;
    Svf smooth;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double hz = glide(t, seconds * 0.8, fromHz, toHz);
        const double body = bloop.next(hz);
        // The throat pulse runs an octave under the bloop and the formant sits at 2.2 times its
        // pitch, so both follow the fall: when hz is 340 they are at 170 and 748 Hz.
        const double reso = formant.band(throat.next(hz * 0.5), hz * 2.2, 3.5);
        const double env = attackDecay(t, 0.006, 0.04) * tailTaper(t, seconds, 0.025);
        out[i] = static_cast<float>(smooth.low((body + 0.7 * reso) * env, 1800.0, 0.7));
    }
    return out;
}

// Band-passed noise whose centre moves from `fromHz` to `toHz`, swelling to a peak at `peakAt` (0..1).
Buffer sweptNoise(double seconds, double fromHz, double toHz, double q, double peakAt, std::uint64_t seed) {
    Buffer out = silence(seconds);
    Rng rng(seed);
    Svf first;
    Svf second;
    // sin^2(pi * x^p) peaks where x^p = 1/2.
    const double shape = std::log(0.5) / std::log(peakAt);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = timeAt(i) / seconds;
        const double centre = fromHz * std::pow(toHz / fromHz, x);
        // With peakAt 0.3 the exponent is about 0.576, and 0.3 raised to it is 0.5, where the sine
        // is at its top. peakAt must lie strictly between 0 and 1, since log(1) would divide by
        // zero. The swell starts at zero and falls back towards it at the end.
        const double s = std::sin(kPi * std::pow(x, shape));
        const double y = second.band(first.band(rng.bipolar(), centre, q), centre, q);
        out[i] = static_cast<float>(y * s * s);
    }
    return out;
}

}  // namespace

Buffer drinkSound() {
    Buffer out = silence(0.45);
    struct Swallow {
        double at, fromHz, toHz, seconds, gain;
    };
    // Each swallow a little lower and softer, as the cup empties.
    constexpr std::array<Swallow, 3> swallows{{
        {0.000, 340.0, 175.0, 0.120, 1.00},
        {0.110, 310.0, 160.0, 0.120, 0.90},
        {0.220, 285.0, 140.0, 0.125, 0.80},
    }};
    for (const auto& s : swallows) mixAt(out, glug(s.fromHz, s.toHz, s.seconds), samplesFor(s.at), s.gain);

    // The satisfied "ahh": a quick rising sparkle of three tiny bells over a breath.
    constexpr std::array<double, 3> bells{2093.0, 2637.0, 3136.0};
    for (std::size_t k = 0; k < bells.size(); ++k) {
        // The bells start at 0.320, 0.342 and 0.364 s. Each lasts for what is left of the 0.45 s,
        // so its own taper finishes it and mixAt does not cut it short.
        const double at = 0.32 + 0.022 * static_cast<double>(k);
        mixAt(out, ping(bells[k], 0.45 - at, 0.002, 0.035), samplesFor(at), 0.16);
        mixAt(out, ping(bells[k] * 2.01, 0.45 - at, 0.001, 0.015), samplesFor(at), 0.04);
    }
    mixAt(out, sweptNoise(0.12, 1300.0, 900.0, 2.0, 0.3, 0xA44), samplesFor(0.32), 0.25);
    return out;
}

Buffer tossSound() {
    Buffer out = sweptNoise(0.35, 350.0, 4500.0, 1.6, 0.45, 0x7055);
    // A little low air under the sweep gives the flick some body.
    const Buffer air = sweptNoise(0.35, 200.0, 900.0, 0.8, 0.4, 0x7056);
    // Both sweeps last 0.35 s, so none of the air is dropped. Separate seeds keep the two layers
    // from sharing the same noise.
    mixAt(out, air, 0, 0.35);
    return out;
}

Buffer slideSound() {
    Buffer out = sweptNoise(0.35, 2800.0, 500.0, 0.9, 0.35, 0x5119);
    OnePole soften;
    for (auto& s : out) s = static_cast<float>(soften.low(s, 4500.0));
    return out;
}

Buffer failSound() {
    constexpr double kSeconds = 0.5;
    Buffer out = silence(kSeconds);
    Osc saw(Osc::Shape::Saw);
    Osc square(Osc::Shape::Pulse, 0.5);
    Osc sub(Osc::Shape::Triangle);
    Svf tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        // A short sag, then the disappointed drop.
        double hz = 148.0 - 10.0 * std::min(t / 0.2, 1.0);
        // The two pieces meet at 138 Hz at 0.2 s, so the pitch has no jump. The drop reaches 104
        // Hz at 0.4 s and holds there.
        if (t > 0.2) hz = glide(t - 0.2, 0.2, 138.0, 104.0);
        const double wobble = 1.0 - 0.18 * (0.5 - 0.5 * std::cos(2.0 * kPi * 11.0 * t));
        // The square is 1.2% sharp of the saw, which makes them beat slowly, a little under twice
        // a second at 148 Hz. The triangle adds the octave below.
        const double raw = 0.5 * saw.next(hz) + 0.5 * square.next(hz * 1.012) + 0.4 * sub.next(hz * 0.5);
        const double cutoff = glide(t, kSeconds, 1500.0, 520.0);
        out[i] = static_cast<float>(tone.low(raw, cutoff, 0.9) * wobble * gate(t, 0.006, kSeconds, 0.09));
    }
    return out;
}

Buffer gameOverSound() {
    constexpr double kSeconds = 1.3;
    Buffer out = silence(kSeconds);
    struct Wah {
        double at, midi, seconds;
    };
    // G4 F#4 F4, then a long E4 that wobbles.
    constexpr std::array<Wah, 4> notes{{
        {0.00, 67.0, 0.25},
        {0.26, 66.0, 0.25},
        {0.52, 65.0, 0.25},
        {0.78, 64.0, 0.52},
    }};
    // The 0.25 s notes start 0.26 s apart, so they do not overlap, and the last one ends at 0.78 +
    // 0.52 = 1.30 s, the length of the buffer. A longer last note would be cut off by mixAt.
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const auto& note = notes[n];
        const bool last = n + 1 == notes.size();
        Buffer voice = silence(note.seconds);
        Osc square(Osc::Shape::Pulse, 0.5);
        Osc triangle(Osc::Shape::Triangle);
        Svf mouth;
        double phase = 0.0;
        for (std::size_t i = 0; i < voice.size(); ++i) {
            const double t = timeAt(i);
            // Each note scoops up into pitch, like a muted horn.
            double semis = -0.6 * std::exp(-t / 0.025);
            double wah = std::sin(kPi * std::min(t / (note.seconds * 0.7), 1.0));
            if (last) {
                const double depth = std::min(t / 0.15, 1.0);
                phase += 2.0 * kPi * 5.5 / kSampleRate;
                semis += 0.35 * depth * std::sin(phase);
                // This replaces the single swell on the long note. At depth 0 it is 1.0, fully
                // open; at full depth it swings between 0.1 and 1.0, a quarter cycle behind the
                // vibrato, so the cutoff moves between 670 and 2650 Hz.
                wah = 0.55 + 0.45 * std::sin(phase - 0.5 * kPi) * depth + 0.45 * (1.0 - depth);
            }
            const double hz = noteHz(note.midi + semis);
            const double raw = 0.45 * square.next(hz) + 0.8 * triangle.next(hz);
            const double cutoff = 450.0 + 2200.0 * wah;
            const double env = gate(t, 0.012, note.seconds, last ? 0.16 : 0.04) * (last ? 1.0 : 0.9);
            voice[i] = static_cast<float>(mouth.low(raw, cutoff, 1.3) * env);
        }
        mixAt(out, voice, samplesFor(note.at), 1.0);
    }
    return out;
}

Buffer cupTableSound() {
    constexpr double kSeconds = 0.25;
    Buffer out = silence(kSeconds);
    Rng rng(0xC0FF);

    // One knock: the thump of the cup's base plus the table top ringing briefly.
    auto knock = [&rng](double seconds) {
        Buffer k(static_cast<std::size_t>(samplesFor(seconds)));
        Osc thump(Osc::Shape::Sine);
        struct Mode {
            double hz, tau, gain;
        };
        constexpr std::array<Mode, 6> modes{{
            {420.0, 0.028, 0.45},
            {780.0, 0.018, 0.32},
            {1340.0, 0.010, 0.22},
            {2250.0, 0.006, 0.14},
            {3150.0, 0.022, 0.05},  // the cup itself, a faint ceramic tink
            {4720.0, 0.014, 0.03},
        }};
        std::array<Osc, modes.size()> ringers{Osc(Osc::Shape::Sine), Osc(Osc::Shape::Sine),
                                              Osc(Osc::Shape::Sine), Osc(Osc::Shape::Sine),
                                              Osc(Osc::Shape::Sine), Osc(Osc::Shape::Sine)};
        Svf clickBand;
        for (std::size_t i = 0; i < k.size(); ++i) {
            const double t = timeAt(i);
            double s = thump.next(glide(t, 0.06, 195.0, 165.0)) * attackDecay(t, 0.001, 0.035);
            for (std::size_t m = 0; m < modes.size(); ++m) {
                s += modes[m].gain * ringers[m].next(modes[m].hz) * attackDecay(t, 0.0005, modes[m].tau);
            }
            // Noise is drawn only in the first 4 ms, fading in a straight line. After that the
            // filter is still fed zeros, so its ringing dies away instead of stopping dead.
            const double burst = t < 0.004 ? rng.bipolar() * (1.0 - t / 0.004) : 0.0;
            s += 0.6 * clickBand.band(burst, 1900.0, 1.5);
            k[i] = static_cast<float>(s * tailTaper(t, seconds, 0.03));
        }
        return k;
    };

    // The lambda holds rng by reference, so the second knock continues the noise sequence and
    // swapping the two calls would change both. That second knock is shortened by its 0.032 s
    // delay, so it ends with the buffer.
    mixAt(out, knock(kSeconds), 0, 1.0);
    // The base settles with a second, smaller tap.
    mixAt(out, knock(kSeconds - 0.032), samplesFor(0.032), 0.3);
    OnePole air;
    for (auto& s : out) s = static_cast<float>(air.low(s, 7000.0));
    return out;
}

Buffer coinTicksSound() {
    // 28 ticks in 2 s is 14 a second; the run wraps around so it loops without a seam.
    constexpr double kSeconds = 2.0;
    constexpr int kTicks = 28;
    constexpr double kTickSeconds = 0.06;
    Buffer out = silence(kSeconds);
    Rng rng(0xC014);
    for (int n = 0; n < kTicks; ++n) {
        // Ticks are 2 / 28 s apart, about 71 ms, plus a small random shift. The fixed 3 ms is
        // larger than the 2 ms jitter scale, which keeps the first tick from landing before the
        // loop start.
        const double at = 0.003 + kSeconds * n / kTicks + 0.002 * rng.bipolar();
        const double hz = 2500.0 * (1.0 + 0.05 * rng.bipolar());
        const double gain = 0.8 + 0.2 * rng.uniform();
        Buffer tick = ping(hz, kTickSeconds, 0.0008, 0.018);
        mixAt(tick, ping(hz * 1.47, kTickSeconds, 0.0005, 0.011), 0, 0.6);
        // A sliver of bright noise makes the edge of the coin.
        OnePole edge;
        // The noise rises over 0.3 ms and falls to zero at 1.5 ms, so it adds no step of its own.
        // At 0.3 ms the two factors are 0.8 and 1.
        for (std::size_t i = 0; i < tick.size() && timeAt(i) < 0.0015; ++i) {
            const double fall = 1.0 - timeAt(i) / 0.0015;
            tick[i] += static_cast<float>(0.25 * edge.high(rng.bipolar(), 3000.0) * fall *
                                          std::min(timeAt(i) / 0.0003, 1.0));
        }
        mixWrapped(out, tick, samplesFor(at), gain);
    }
    return out;
}

Buffer buttonSound() {
    constexpr double kSeconds = 0.08;
    Buffer out = silence(kSeconds);
    Rng rng(0xB077);
    Osc body(Osc::Shape::Sine);
    Osc overtone(Osc::Shape::Sine);
    OnePole click;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double hz = glide(t, 0.025, 900.0, 380.0);
        double s = body.next(hz) * attackDecay(t, 0.0008, 0.014);
        s += 0.2 * overtone.next(hz * 2.1) * attackDecay(t, 0.0005, 0.006);
        if (t < 0.0015) s += 0.25 * click.high(rng.bipolar(), 2000.0) * (1.0 - t / 0.0015);
        // No tail taper is applied here, so the end of the pop relies on the fade-out in render.
        out[i] = static_cast<float>(s);
    }
    return out;
}

}  // namespace synth
