// Checks the synthesiser's output the way the game will use it: files on disk that an audio loader
// must accept, that never clip, never click at their edges and, for loops, never click at the seam,
// and effects that are all heard at one loudness.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth/Catalog.h"
#include "tools/synth/Wav.h"

namespace fs = std::filesystem;

namespace {

struct Expect {
    const char* file;
    double minSeconds, maxSeconds;
    bool music;  // levelled by its peak; the effects by their loudness
    bool loops;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Expect& e, std::ostream* os) {
    *os << e.file;
}

// 16 bars at 120 bpm, to the sample, or the loop drifts against itself.
constexpr double kMusicSeconds = 32.0;

// What the game relies on for each sound.
const Expect kExpected[] = {
    {"drink.wav", 0.40, 0.50, false, false},
    {"toss.wav", 0.30, 0.40, false, false},
    {"fail.wav", 0.45, 0.55, false, false},
    {"gameover.wav", 1.20, 1.40, false, false},
    {"cup_table.wav", 0.20, 0.30, false, false},
    {"slide.wav", 0.30, 0.40, false, false},
    {"coin_ticks.wav", 2.00, 2.00, false, true},
    {"button.wav", 0.06, 0.10, false, false},
    {"music_loop.wav", kMusicSeconds, kMusicSeconds, true, true},
};

// How loud a sound is heard, in dB of full scale: the RMS of its loudest tenth of a second (all
// of it when shorter), so that a long sound does not count as louder than a short one.
double loudness(const std::vector<int>& samples) {
    const std::size_t window = std::min<std::size_t>(samples.size(), 4410);
    double loudest = 0.0;
    for (std::size_t start = 0; start + window <= samples.size(); start += 147) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) sum += std::pow(samples[i] / 32767.0, 2);
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return 10.0 * std::log10(loudest);
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8U) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4};
}

std::vector<int> pcm(const std::vector<std::uint8_t>& b) {
    std::vector<int> out;
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(le(b, at, 2))));
    }
    return out;
}

// The sounds the build rendered (the synth_tests target depends on them), read instead of
// rendered again in every test process.
fs::path soundsDir() {
    return SIPTOSS_SOUNDS_DIR;
}

class SoundFile : public testing::TestWithParam<Expect> {};

TEST_P(SoundFile, IsAValidMonoPcmWavOfTheRightLengthAndLevel) {
    const Expect& e = GetParam();
    const auto b = readBytes(soundsDir() / e.file);
    ASSERT_GE(b.size(), 44U) << e.file;

    EXPECT_EQ(tag(b, 0), "RIFF");
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(le(b, 16, 4), 16U);
    EXPECT_EQ(le(b, 20, 2), 1U) << "integer PCM";
    EXPECT_EQ(le(b, 22, 2), 1U) << "mono";
    EXPECT_EQ(le(b, 24, 4), 44100U);
    EXPECT_EQ(le(b, 28, 4), 88200U) << "byte rate";
    EXPECT_EQ(le(b, 32, 2), 2U) << "block align";
    EXPECT_EQ(le(b, 34, 2), 16U);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(le(b, 40, 4), b.size() - 44);
    EXPECT_EQ(b.size() % 2, 0U);

    const auto samples = pcm(b);
    const double seconds = static_cast<double>(samples.size()) / 44100.0;
    EXPECT_GE(seconds, e.minSeconds - 1e-9);
    EXPECT_LE(seconds, e.maxSeconds + 1e-9);

    int peak = 0;
    for (int s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 32767) << "touches full scale";
    const double peakDb = 20.0 * std::log10(peak / 32767.0);
    // The music peaks where it was levelled; an effect, levelled by loudness, stays under its
    // ceiling (give or take the rounding to 16 bits).
    if (e.music)
        EXPECT_NEAR(peakDb, synth::kMusicPeakDb, 1.0);
    else
        EXPECT_LE(peakDb, synth::kEffectCeilingDb + 0.01);
}

TEST_P(SoundFile, StartsAndEndsWithoutAClick) {
    const Expect& e = GetParam();
    const auto s = pcm(readBytes(soundsDir() / e.file));
    ASSERT_GT(s.size(), 2048U);

    if (e.loops) {
        // Played back to back, the last samples run straight into the first. Judge the seam against
        // the few milliseconds leading into it: the jump itself, and how far the first sample lands
        // from where the tail was heading (a cut-off tail shows up plainly in the second).
        const auto n = s.size();
        auto at = [&s, n](std::size_t i) { return static_cast<double>(s[i % n]); };
        double stepSq = 0.0;
        double bendSq = 0.0;
        constexpr std::size_t kWindow = 256;
        for (std::size_t i = n - kWindow; i < n - 1; ++i) {
            stepSq += std::pow(at(i + 1) - at(i), 2);
            bendSq += std::pow(at(i + 1) - 2.0 * at(i) + at(i - 1), 2);
        }
        const double step = std::sqrt(stepSq / kWindow);
        const double bend = std::sqrt(bendSq / kWindow);
        const double seamStep = std::abs(at(n) - at(n - 1));
        const double seamBend = std::abs(at(n) - 2.0 * at(n - 1) + at(n - 2));
        EXPECT_LE(seamStep, 2.0 * step + 8.0) << "seam jump vs typical step " << step;
        EXPECT_LE(seamBend, 2.0 * bend + 8.0) << "seam bend vs typical bend " << bend;
    }
    // A one-shot, and the ticks too since the game restarts them, must begin and end near silence.
    if (e.file != std::string("music_loop.wav")) {
        EXPECT_LE(std::abs(s.front()), 64) << "first sample";
        EXPECT_LE(std::abs(s.back()), 64) << "last sample";
    }
}

TEST(Synth, EffectsAreHeardAtOneLoudness) {
    // Measured on the files, as a player hears them: before levelling, the game-over jingle was
    // some 10 dB above the drink and 15 dB above the button.
    double quietest = 0.0, loudest = -100.0;
    for (const Expect& e : kExpected) {
        if (e.music) continue;
        const double heard = loudness(pcm(readBytes(soundsDir() / e.file)));
        RecordProperty(e.file, std::to_string(heard));
        quietest = std::min(quietest, heard);
        loudest = std::max(loudest, heard);
        EXPECT_NEAR(heard, synth::kEffectLoudnessDb, 0.5) << e.file;
    }
    EXPECT_LE(loudest - quietest, 1.0);
}

std::string caseName(const testing::TestParamInfo<Expect>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(Synth, SoundFile, testing::ValuesIn(kExpected), caseName);

TEST(Synth, WritesExactlyTheFilesTheBuildExpects) {
    // The build reruns the tool only for the outputs it was told about; a sound missing from that
    // list would go stale, and one listed but never written would fail every build.
    std::set<std::string> declared;
    std::stringstream list(SIPTOSS_SOUND_FILES);
    for (std::string name; std::getline(list, name, ',');) declared.insert(name);

    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(soundsDir()))
        written.insert(entry.path().filename().string());

    std::set<std::string> expected;
    for (const Expect& e : kExpected) expected.insert(e.file);

    EXPECT_EQ(written, declared);
    EXPECT_EQ(written, expected);
}

TEST(Synth, RendersTheSameBytesEveryTime) {
    // Rendering in the opposite order shakes out any state one recipe leaves behind for the next.
    const auto all = synth::sounds();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const auto again = synth::encodeWav(synth::render(*it), synth::kSampleRate);
        EXPECT_TRUE(again == readBytes(soundsDir() / it->file)) << it->file;
    }
}

}  // namespace
