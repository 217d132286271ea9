// A streamed clip is mixed by OpenAL Soft's loopback device, which renders on demand, so what a
// listener would hear is compared frame by frame with the file.
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "backends/sdl/AlStream.h"
#include "tests/engine/TempFolder.h"

namespace {

using engine::AlStream;

constexpr int kRate = 44100;
// 1.3 s: a pass ends inside a buffer's worth, so the wrap falls between two short buffers.
constexpr std::uint64_t kFrames = 57330;

// Every frame of the clip told apart: the left channel a fast saw, the right the slow climb
// through the clip.
std::int16_t Sample(std::uint64_t frame, int channel) {
    if (channel == 0) return static_cast<std::int16_t>((static_cast<int>(frame * 37 % 4001) - 2000) * 8);
    return static_cast<std::int16_t>(static_cast<int>(frame * 16000 / kFrames) - 8000);
}

std::filesystem::path WriteClip(const TempFolder& folder) {
    const std::filesystem::path path = folder / "stream.wav";
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(kFrames * 4);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint64_t f = 0; f < kFrames; ++f) {
        u16(static_cast<std::uint16_t>(Sample(f, 0)));
        u16(static_cast<std::uint16_t>(Sample(f, 1)));
    }
    return path;
}

// A stereo float output at the clip's rate, mixed only when asked.
class LoopbackMixer {
public:
    LoopbackMixer() {
        const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render_) return;
        device_ = open(nullptr);
        if (!device_) return;
        const ALCint attributes[] = {ALC_FREQUENCY,
                                     kRate,
                                     ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     0};
        context_ = alcCreateContext(device_, attributes);
        if (context_) alcMakeContextCurrent(context_);
        alGenSources(1, &source_);
        // Each channel of the clip straight to the same output channel, unpanned.
        alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    ~LoopbackMixer() {
        if (source_) alDeleteSources(1, &source_);
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }
    bool Ready() const { return context_ != nullptr && source_ != 0; }
    ALuint Source() const { return source_; }

    // Mixes FRAMES more frames onto the end of what was heard.
    void Render(std::size_t frames) {
        const std::size_t at = heard_.size();
        heard_.resize(at + frames * 2);
        render_(device_, heard_.data() + at, static_cast<ALCsizei>(frames));
    }
    // Renders SECONDS in pieces of a frame's length, pumping the stream before each.
    void Play(AlStream& stream, double seconds) {
        for (int piece = 0; piece < static_cast<int>(seconds * kRate / kPiece); ++piece) {
            stream.Pump();
            Render(kPiece);
        }
    }
    std::size_t FramesHeard() const { return heard_.size() / 2; }
    // The clip frame heard at output frame N, or -1 when it matches none (silence included).
    std::int64_t ClipFrameAt(std::size_t n) const {
        const float left = heard_[2 * n] * 32768.0f, right = heard_[2 * n + 1] * 32768.0f;
        if (std::abs(left) < 0.5f && std::abs(right) < 0.5f) return -1;
        // The right channel narrows it to a few frames, the left finds the one.
        const auto near = static_cast<std::int64_t>((right + 8000) * kFrames / 16000);
        for (std::int64_t f = std::max<std::int64_t>(near - 8, 0);
             f <= std::min<std::int64_t>(near + 8, kFrames - 1); ++f)
            if (std::abs(left - Sample(f, 0)) < 0.5f && std::abs(right - Sample(f, 1)) < 0.5f) return f;
        return -1;
    }
    bool SilentFrom(std::size_t n) const {
        for (std::size_t i = 2 * n; i < heard_.size(); ++i)
            if (std::abs(heard_[i]) > 1e-6f) return false;
        return true;
    }

    static constexpr std::size_t kPiece = 735;  // a 60 Hz frame

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::vector<float> heard_;
};

// The output frame the clip starts at: the mixer may start a few frames in.
std::size_t FirstHeard(const LoopbackMixer& mixer) {
    std::size_t n = 0;
    while (n < mixer.FramesHeard() && mixer.ClipFrameAt(n) < 0) ++n;
    return n;
}

// Every output frame from FROM for COUNT frames is the clip's, on from START and round from
// its last frame to its first. Reports the first that is not.
::testing::AssertionResult HeardInOrder(const LoopbackMixer& mixer, std::size_t from, std::size_t count,
                                        std::uint64_t start) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t want = static_cast<std::int64_t>((start + i) % kFrames);
        const std::int64_t got = mixer.ClipFrameAt(from + i);
        if (got != want)
            return ::testing::AssertionFailure()
                   << "output frame " << from + i << " is clip frame " << got << ", not " << want;
    }
    return ::testing::AssertionSuccess();
}

class AlStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mixer_.Ready()) << "OpenAL Soft's loopback device did not open";
        ASSERT_TRUE(stream_.Open(WriteClip(folder_)));
    }
    TempFolder folder_;
    LoopbackMixer mixer_;
    AlStream stream_;
};

TEST_F(AlStreamTest, ALoopRunsStraightFromItsLastFrameToItsFirst) {
    stream_.Start(mixer_.Source(), 0, true);
    mixer_.Play(stream_, 3.5);  // two wraps, each buffer refilled several times
    const std::size_t first = FirstHeard(mixer_);
    ASSERT_LT(first, LoopbackMixer::kPiece);
    EXPECT_TRUE(HeardInOrder(mixer_, first, mixer_.FramesHeard() - first, 0));
    EXPECT_TRUE(stream_.IsPlaying());
}

TEST_F(AlStreamTest, AStreamStartsWhereItsVoiceHasGotTo) {
    const struct {
        double seconds;
        bool loop;
        std::uint64_t frame;
    } cases[] = {{0.9, false, 39690}, {0.9, true, 39690}, {2.0, true, 88200 - kFrames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        LoopbackMixer mixer;
        AlStream stream;
        ASSERT_TRUE(stream.Open(folder_ / "stream.wav"));
        stream.Start(mixer.Source(), c.seconds, c.loop);
        mixer.Play(stream, 0.3);
        const std::size_t first = FirstHeard(mixer);
        ASSERT_LT(first, LoopbackMixer::kPiece);
        EXPECT_TRUE(HeardInOrder(mixer, first, mixer.FramesHeard() - first, c.frame));
    }
}

TEST_F(AlStreamTest, AClipPlayedOnceOrALoopLetGoEndsAtTheLastFrameOfItsPass) {
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "a loop let go" : "played once");
        LoopbackMixer mixer;
        AlStream stream;
        ASSERT_TRUE(stream.Open(folder_ / "stream.wav"));
        stream.Start(mixer.Source(), 0, letGo);
        mixer.Play(stream, 1.0);  // the next pass is queued by now
        if (letGo) stream.SetLoop(false);
        mixer.Play(stream, 1.5);
        EXPECT_FALSE(stream.IsPlaying());
        const std::size_t first = FirstHeard(mixer);
        EXPECT_TRUE(HeardInOrder(mixer, first, kFrames, 0));
        // Let go, the stream stops within one frame of the pass's end.
        EXPECT_TRUE(mixer.SilentFrom(first + kFrames + (letGo ? 2 * LoopbackMixer::kPiece : 0)));
    }
}

// A frame loop that stalls longer than what is queued: the sound breaks off, and goes on from
// where it broke off once frames come again.
TEST_F(AlStreamTest, AStreamThatRanDryGoesOnFromWhereItStopped) {
    stream_.Start(mixer_.Source(), 0, true);
    mixer_.Render(static_cast<std::size_t>((AlStream::kAheadSeconds + 0.5) * kRate));
    EXPECT_TRUE(stream_.IsPlaying()) << "a loop that ran dry still plays";
    const std::size_t first = FirstHeard(mixer_);
    std::size_t end = mixer_.FramesHeard();  // one past the last frame heard
    while (end > first && mixer_.ClipFrameAt(end - 1) < 0) --end;
    EXPECT_GT(end - first, static_cast<std::size_t>(kRate)) << "less than a second was queued";
    EXPECT_TRUE(HeardInOrder(mixer_, first, end - first, 0));
    EXPECT_TRUE(mixer_.SilentFrom(end));
    const std::size_t resumed = mixer_.FramesHeard();
    mixer_.Play(stream_, 0.5);
    std::size_t n = resumed;
    while (n < mixer_.FramesHeard() && mixer_.ClipFrameAt(n) < 0) ++n;
    ASSERT_LT(n, resumed + LoopbackMixer::kPiece);
    EXPECT_TRUE(HeardInOrder(mixer_, n, mixer_.FramesHeard() - n, (end - first) % kFrames));
}

}  // namespace
