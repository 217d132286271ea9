// A full-screen advert takes the game's sound, as a phone's ad SDK does: the music and an effect
// that was playing stand where they were while it shows, and go on from there once it closes.
#include <gtest/gtest.h>

#include "engine/platform/Assets.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "game/services/AdMobSystem.h"
#include "tests/game/BootFixture.h"

using boot_test::BootFixture;
using boot_test::Stored;
using engine::HeadlessAudioDevice;

namespace {

// The voice that last started CLIP.
engine::VoiceId VoiceOf(const HeadlessAudioDevice& audio, const char* clip) {
    // Goes through all recorded calls without stopping, so the last Play of the clip wins. The
    // result stays 0 if the clip was never played, which the test rules out before it uses the
    // voice.
    const engine::AssetId id = engine::Assets::Id(clip);
    engine::VoiceId voice = 0;
    for (const HeadlessAudioDevice::Call& call : audio.Calls())
        if (call.op == HeadlessAudioDevice::Call::Op::Play && call.clip == id) voice = call.voice;
    return voice;
}

}  // namespace

TEST(AdvertSoundHold, TheMusicAndAnEffectStandStillUnderAnAdvertAndGoOnWhenItCloses) {
    BootFixture f(Stored{});
    HeadlessAudioDevice& audio = f.world.backend->Audio();
    engine::sdk::Services& sdk = f.world.engine->sdk();
    f.UntilMenu();
    AdMobSystem::get->Request_Rewarded(0);
    f.RunUntil([] { return AdMobSystem::get->rewardedAd[0]->IsLoaded(); }, 180);

    f.Tap("NextButton");  // the slide's sound starts
    const engine::VoiceId music = VoiceOf(audio, "sounds/music_loop.wav");
    const engine::VoiceId slide = VoiceOf(audio, "sounds/slide.wav");
    ASSERT_NE(music, 0U);
    ASSERT_NE(slide, 0U);
    ASSERT_TRUE(audio.IsPlaying(slide));
    AdMobSystem::get->Show_Rewarded(0);
    f.world.Frames(1);
    ASSERT_TRUE(engine::sdk::AdNetwork::FullScreenShowing(sdk));
    // A copy, not a reference: the device goes on changing the voice, and these values are
    // compared after the advert has closed.
    const HeadlessAudioDevice::VoiceState before = *audio.Voice(music);
    const double slideAt = audio.Voice(slide)->clock.position;

    // Three seconds are far longer than the slide's 0.35, so a sound that was not held would have
    // ended by now.
    f.world.Seconds(3);
    EXPECT_TRUE(audio.IsHeld());
    EXPECT_DOUBLE_EQ(audio.Voice(music)->clock.position, before.clock.position)
        << "the music went on under the advert";
    EXPECT_DOUBLE_EQ(audio.Voice(slide)->clock.position, slideAt);
    EXPECT_TRUE(audio.IsPlaying(slide)) << "a 0.35 s sound ran out under the advert";

    // Escape closes the advert here, and the two frames let the close and the return of the sound
    // take effect.
    f.world.backend->QueueKey("Escape");
    f.world.Frames(2);
    ASSERT_FALSE(engine::sdk::AdNetwork::FullScreenShowing(sdk));
    EXPECT_FALSE(audio.IsHeld());
    const HeadlessAudioDevice::VoiceState& after = *audio.Voice(music);
    EXPECT_GT(after.clock.position, before.clock.position) << "the music did not go on";
    // Two frames have passed since the key, far less than 0.1 seconds. Music that had counted the
    // three seconds under the advert would be beyond this limit.
    EXPECT_LT(after.clock.position, before.clock.position + 0.1) << "the music jumped ahead";
    EXPECT_EQ(after.volume, before.volume);
    EXPECT_EQ(after.pitch, before.pitch);
    // Longer than the whole 0.35-second sound, so whatever was left of it has run out.
    f.world.Seconds(0.4);
    EXPECT_FALSE(audio.IsPlaying(slide)) << "the slide's sound did not finish once the advert closed";
}
