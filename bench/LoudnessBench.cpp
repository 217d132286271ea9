// What a run sounds like to the player, from OpenAL's own output (bench/loudness.sh makes the
// captures): the mix's integrated loudness (ITU-R BS.1770), its peak sample, and how far the
// effects stand above the music, from a capture of each alone.
//
//   loudness_bench MIX.wav [MUSIC.wav EFFECTS.wav]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/LoudnessMeter.h"
#include "bench/WaveCapture.h"

namespace {

constexpr double kTarget = -16.0, kTolerance = 1.0, kLeastMargin = 10.0;
// An effect's peak: its loudest 100 ms. The music's level: its loudest 3 s (short-term
// loudness), the bed an effect has to stand out of.
constexpr double kPeakWindow = 0.1, kBedWindow = 3.0, kHop = 0.01;
// Quieter than this, an effects-only capture is between effects.
constexpr double kQuiet = -60.0;

std::optional<bench::WaveCapture> Read(const char* file) {
    std::string error;
    auto capture = bench::ReadWaveCapture(file, error);
    if (!capture) std::fprintf(stderr, "%s: %s\n", file, error.c_str());
    return capture;
}

bench::LoudnessMeter Measure(const bench::WaveCapture& capture) {
    bench::LoudnessMeter meter(capture.rate, capture.channels);
    meter.Add(capture.samples.data(), capture.Frames());
    return meter;
}

double PeakDbfs(const bench::WaveCapture& capture) {
    float peak = 0;
    for (float s : capture.samples) peak = std::max(peak, std::fabs(s));
    return 20.0 * std::log10(std::max(peak, 1e-9f));
}

// The loudest 100 ms of each stretch of effects between quiet spells.
std::vector<double> EffectPeaks(const bench::LoudnessMeter& effects) {
    std::vector<double> peaks;
    std::optional<double> loudest;
    for (double lufs : effects.Windows(kPeakWindow, kHop)) {
        if (lufs > kQuiet) {
            loudest = std::max(loudest.value_or(lufs), lufs);
        } else if (loudest) {
            peaks.push_back(*loudest);
            loudest.reset();
        }
    }
    if (loudest) peaks.push_back(*loudest);
    return peaks;
}

double Loudest(const std::vector<double>& values) {
    return values.empty() ? -INFINITY : *std::max_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s MIX.wav [MUSIC.wav EFFECTS.wav]\n", argv[0]);
        return 2;
    }
    const auto mix = Read(argv[1]);
    if (!mix) return 1;
    const bench::LoudnessMeter mixMeter = Measure(*mix);
    const double integrated = mixMeter.Integrated();
    const bool loudEnough = std::fabs(integrated - kTarget) <= kTolerance;
    std::printf("mix: %.1f s, integrated %.1f LUFS (target %.0f +- %.0f: %s), peak sample %.1f dBFS\n",
                mixMeter.Seconds(), integrated, kTarget, kTolerance, loudEnough ? "met" : "missed",
                PeakDbfs(*mix));
    if (argc == 2) return loudEnough ? 0 : 1;

    const auto music = Read(argv[2]);
    const auto effects = Read(argv[3]);
    if (!music || !effects) return 1;
    const bench::LoudnessMeter musicMeter = Measure(*music);
    const bench::LoudnessMeter effectsMeter = Measure(*effects);
    const double bed = Loudest(musicMeter.Windows(kBedWindow, kHop));
    std::vector<double> peaks = EffectPeaks(effectsMeter);
    if (peaks.empty()) {
        std::fprintf(stderr, "%s: no effect was heard\n", argv[3]);
        return 1;
    }
    std::sort(peaks.begin(), peaks.end());
    const double least = peaks.front() - bed;
    const double median = peaks[peaks.size() / 2] - bed;
    std::printf("music: integrated %.1f LUFS, loudest 3 s %.1f LUFS\n", musicMeter.Integrated(), bed);
    std::printf("effects: %zu heard, peaks (loudest 100 ms) %.1f to %.1f LUFS, integrated %.1f LUFS\n",
                peaks.size(), peaks.front(), peaks.back(), effectsMeter.Integrated());
    std::printf("effects over the music: least %.1f dB, median %.1f dB (at least %.0f: %s)\n", least, median,
                kLeastMargin, least >= kLeastMargin ? "met" : "missed");
    return loudEnough && least >= kLeastMargin ? 0 : 1;
}
