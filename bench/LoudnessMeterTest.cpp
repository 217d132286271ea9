// The loudness bench's meter against the reference programmes of EBU Tech 3341 (a 1 kHz tone
// at known levels, with quiet stretches the gates must leave out), and its capture reader on
// what OpenAL's wave writer leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "bench/LoudnessMeter.h"
#include "bench/WaveCapture.h"

namespace {

constexpr int kRate = 48000;

// One piece of a test programme, at a steady level.
struct Stretch {
    double dbfs;  // the tone's peak; below -200, silence
    double seconds;
};

// A 1 kHz tone in every channel, stretch after stretch.
std::vector<float> Tone(std::initializer_list<Stretch> stretches, int channels) {
    std::vector<float> out;
    // Runs on across stretches, so the tone keeps its phase and only its level jumps where they
    // meet.
    long n = 0;
    for (const Stretch& s : stretches) {
        // Decibels to amplitude: -20 gives 0.1.
        const double amplitude = s.dbfs < -200 ? 0.0 : std::pow(10.0, s.dbfs / 20.0);
        for (long i = 0; i < std::lround(s.seconds * kRate); ++i, ++n) {
            const auto v =
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000.0 * n / kRate));
            // The same value goes to each channel in turn, which gives the interleaved order the
            // meter reads.
            for (int c = 0; c < channels; ++c) out.push_back(v);
        }
    }
    return out;
}

double Integrated(const std::vector<float>& samples, int channels) {
    bench::LoudnessMeter meter(kRate, channels);
    // The meter counts frames, not samples, hence the division by the channels.
    meter.Add(samples.data(), static_cast<long>(samples.size()) / channels);
    return meter.Integrated();
}

}  // namespace

// A sine's mean square is half its squared peak. Two equal channels added together make up for
// that half, so a stereo tone reads as its peak level, -23, and a single channel 3 dB lower, -26.
TEST(LoudnessMeter, MeasuresTheReferenceProgrammes) {
    const struct {
        const char* name;
        std::vector<float> samples;
        int channels;
        double lufs;
    } cases[] = {
        {"stereo tone at -23 dBFS", Tone({{-23, 20}}, 2), 2, -23.0},
        {"stereo tone at -33 dBFS", Tone({{-33, 20}}, 2), 2, -33.0},
        {"quieter stretches fall under the relative gate", Tone({{-36, 10}, {-23, 60}, {-36, 10}}, 2), 2,
         -23.0},
        {"near silence falls under the absolute gate",
         Tone({{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, 2), 2, -23.0},
        {"one channel counts alone", Tone({{-23, 20}}, 1), 1, -26.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(Integrated(c.samples, c.channels), c.lufs, 0.1) << c.name;
    // At -300 the helper writes plain zeros, so no block passes the absolute gate.
    EXPECT_TRUE(std::isinf(Integrated(Tone({{-300, 5}}, 2), 2))) << "silence has no loudness";
}

TEST(LoudnessMeter, ShortWindowsFollowTheProgramme) {
    bench::LoudnessMeter meter(kRate, 2);
    const std::vector<float> samples = Tone({{-40, 1}, {-20, 1}}, 2);
    meter.Add(samples.data(), static_cast<long>(samples.size()) / 2);
    // Two seconds cut into windows that touch without overlapping: 20 of them.
    const std::vector<double> windows = meter.Windows(0.1, 0.1);
    ASSERT_EQ(windows.size(), 20U);
    // Windows 5 and 15 cover 0.5 to 0.6 s and 1.5 to 1.6 s, well away from the start and from the
    // level change at 1 s, where the filters are still settling.
    EXPECT_NEAR(windows[5], -40.0, 0.2);
    EXPECT_NEAR(windows[15], -20.0, 0.2);
}

TEST(WaveCapture, ReadsACaptureWhoseWriterNeverFilledInItsSize) {
    // The wave writer fills in the sizes when it closes; a capture cut short keeps zeros.
    const std::int16_t samples[] = {0, 16384, -16384, 32767, -32768, 8192};
    std::vector<unsigned char> bytes;
    // Writes the lowest byte first, as WAV numbers are stored: 44100 is 0xAC44 and goes out as 44
    // AC 00 00.
    const auto put = [&bytes](std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size, left at zero; the reader never looks at it.
    put(0, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);          // PCM
    put(2, 2);          // stereo
    put(44100, 4);      // rate
    put(44100 * 4, 4);  // byte rate
    put(4, 2);          // block
    put(16, 2);         // bits
    tag("data");
    // The zero data size is what the test is about: the reader must take it as "up to the end of
    // the file".
    put(0, 4);
    for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    // The process id keeps test processes running side by side off each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("capture-" + std::to_string(::getpid()) + ".wav");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before it is read back.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    std::string error;
    const auto capture = bench::ReadWaveCapture(file, error);
    // Removed before the checks, since a failed ASSERT leaves the test at once and would leave the
    // file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(capture) << error;
    EXPECT_EQ(capture->channels, 2);
    EXPECT_EQ(capture->rate, 44100);
    // Six samples in two channels make three frames.
    ASSERT_EQ(capture->Frames(), 3);
    // Samples are divided by 32768: 16384 becomes 0.5, and -32768 exactly -1.
    EXPECT_FLOAT_EQ(capture->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(capture->samples[4], -1.0f);
}
