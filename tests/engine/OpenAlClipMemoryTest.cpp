// What the OpenAL mixer holds of its clips: a short one only in OpenAL once it is there, a long
// one (the music) never whole.
#include <AL/alc.h>
#include <AL/efx.h>
#include <gtest/gtest.h>

#include "backends/sdl/OpenAlAudioDevice.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/SdlTestWindow.h"

TEST(OpenAlClipMemory, DecodedCopiesAreLetGoOnceInOpenAlAndALongClipIsNeverDecodedWhole) {
    ASSERT_TRUE(sdl_test::kNullAudioDriver);
    BackendTestAssets assets;
    LogCapture log;
    engine::OpenAlAudioDevice audio;
    const auto blip = assets.Wav("blip.wav", 0.5, 44100, 1);
    const auto music = assets.Wav("music.wav", 8.0, 44100, 2);
    const std::size_t blipBytes = 44100;
    const auto blipVoice = audio.CreateVoice(), musicVoice = audio.CreateVoice();

    // As the menu's load decodes its clips ahead, before the output is open.
    audio.Preload(blip);
    audio.Preload(music);
    EXPECT_EQ(audio.HeldPcmBytes(), blipBytes) << "only the short clip is decoded";
    audio.Play(musicVoice, music, 0.3f, 0.9f, true);
    audio.Update(1.0);
    audio.WaitUntilOpen();
    ASSERT_FALSE(audio.IsSilent());
    EXPECT_TRUE(audio.IsPlaying(musicVoice)) << "the music goes on from its place once the output opens";
    audio.Update(0.016);
    EXPECT_EQ(audio.HeldPcmBytes(), 0u) << "the decoded copy outlived its upload";

    audio.Play(blipVoice, blip, 1, 1, false);
    EXPECT_TRUE(audio.IsPlaying(blipVoice));
    audio.Preload(blip);  // a later scene's load asks again
    EXPECT_EQ(audio.HeldPcmBytes(), 0u);
    for (int frame = 0; frame < 10; ++frame) audio.Update(0.016);
    EXPECT_TRUE(audio.IsPlaying(musicVoice));
    audio.Stop(musicVoice);
    EXPECT_FALSE(audio.IsPlaying(musicVoice));

    // A new output holds nothing of the old one's: both clips play again from their files.
    ASSERT_TRUE(audio.Reset(audio.GetConfiguration()));
    audio.Play(blipVoice, blip, 1, 1, false);
    audio.Play(musicVoice, music, 1, 1, true);
    EXPECT_TRUE(audio.IsPlaying(blipVoice));
    EXPECT_TRUE(audio.IsPlaying(musicVoice));
    EXPECT_EQ(audio.HeldPcmBytes(), 0u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Where no output opens, the device keeps time by the clips' headers and holds none of them.
TEST(OpenAlClipMemory, ADeviceSilentForGoodHoldsNoDecodedClip) {
    ASSERT_TRUE(sdl_test::kNullAudioDriver);
    BackendTestAssets assets;
    LogCapture log;
    engine::OpenAlAudioDevice audio("no such output");
    const auto blip = assets.Wav("blip.wav", 0.5, 44100, 1);
    audio.Preload(blip);  // before the output is found missing
    audio.WaitUntilOpen();
    ASSERT_TRUE(audio.IsSilent());
    EXPECT_EQ(audio.HeldPcmBytes(), 0u);
    audio.Preload(blip);  // a later scene's load
    EXPECT_EQ(audio.HeldPcmBytes(), 0u);
    const auto voice = audio.CreateVoice();
    audio.Play(voice, blip, 1, 1, false);
    audio.Update(0.3);
    EXPECT_TRUE(audio.IsPlaying(voice)) << "the clip keeps its time";
    audio.Update(0.3);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

// The game uses no effects, and each of the voices OpenAL Soft keeps would hold two sends' state.
TEST(OpenAlClipMemory, TheOutputCarriesNoEffectSends) {
    ASSERT_TRUE(sdl_test::kNullAudioDriver);
    engine::OpenAlAudioDevice audio;
    audio.WaitUntilOpen();
    ASSERT_FALSE(audio.IsSilent());
    for (const int rate : {44100, 22050}) {  // as opened, and after a Reset
        engine::AudioConfiguration config = audio.GetConfiguration();
        config.sampleRate = rate;
        ASSERT_TRUE(audio.Reset(config));
        ALCint sends = -1;
        alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_MAX_AUXILIARY_SENDS, 1, &sends);
        EXPECT_EQ(sends, 0) << rate;
    }
}
