// A minimised or hidden window holds its sound where it is, from the moment the window event
// arrives (a hidden browser tab gets no frame to notice it in), and showing it again goes on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backends/sdl/SdlBackend.h"
#include "tests/engine/BackendTestAssets.h"
#include "tests/engine/SdlTestWindow.h"

namespace {

// SDL_PushEvent calls the registered event watchers before it returns. The tests here never poll
// events, so a hold seen right after this call was set from such a watcher and not by a frame.
void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Seconds until the voice stops playing, or a negative number when it still plays after LIMIT.
double SecondsUntilDone(engine::OpenAlAudioDevice& audio, engine::VoiceId voice, double limit) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Asked before the limit is checked, so a voice that ends in the last round still counts
        // as done.
        if (!audio.IsPlaying(voice)) return elapsed;
        if (elapsed > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The device is told the nominal 5 ms of the sleep, while the time returned comes from the
        // steady clock.
        audio.Update(0.005);
    }
}

}  // namespace

TEST(SdlSoundHold, AHiddenOrMinimisedWindowHoldsItsSoundUntilItIsBack) {
    SIPTOSS_NEED_DISPLAY();
    ASSERT_TRUE(sdl_test::kNullAudioDriver);
    BackendTestAssets assets;
    engine::SdlBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    engine::OpenAlAudioDevice& audio = backend.Audio();
    audio.WaitUntilOpen();
    ASSERT_FALSE(audio.IsSilent()) << "OpenAL's null output did not open";
    // The 0.5 s limit used below is more than three times this length, so a voice still playing
    // then was held and not merely slow.
    const engine::AssetId clip = assets.Wav("blip.wav", 0.15);
    const engine::VoiceId voice = audio.CreateVoice();

    const struct {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    // The same voice is used for both pairs, so the first pair must have released its hold for the
    // second to start playing.
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.away});
        audio.Play(voice, clip, 1, 1, false);
        PushWindowEvent(c.away);
        EXPECT_TRUE(audio.IsHeld());
        EXPECT_LT(SecondsUntilDone(audio, voice, 0.5), 0) << "a 0.15 s sound ran out while held";
        PushWindowEvent(c.back);
        EXPECT_FALSE(audio.IsHeld());
        // Any positive time will do: -1 would mean that the sound stayed stuck for two seconds,
        // and 0 that it was already over.
        EXPECT_GT(SecondsUntilDone(audio, voice, 2.0), 0)
            << "the sound did not go on once the window was back";
    }
}

TEST(SdlSoundHold, AFullScreenAdvertKeepsTheSoundHeldThroughTheWindowComingBack) {
    SIPTOSS_NEED_DISPLAY();
    BackendTestAssets assets;
    engine::SdlBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    engine::OpenAlAudioDevice& audio = backend.Audio();
    audio.WaitUntilOpen();
    ASSERT_FALSE(audio.IsSilent()) << "OpenAL's null output did not open";
    const engine::AssetId clip = assets.Wav("blip.wav", 0.15);
    const engine::VoiceId voice = audio.CreateVoice();

    audio.Play(voice, clip, 1, 1, false);
    // The advert is a hold reason of its own beside the window's. Hiding and restoring the window
    // sets and clears only the window's reason, and sound goes on once no reason is left.
    audio.Hold(engine::AudioHold::FullScreenAdvert, true);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(audio.IsHeld()) << "the window came back, but the advert still shows";
    EXPECT_LT(SecondsUntilDone(audio, voice, 0.5), 0) << "a 0.15 s sound ran out under the advert";
    // The last reason goes here, so the same voice finishes the rest of its clip without another
    // Play.
    audio.Hold(engine::AudioHold::FullScreenAdvert, false);
    EXPECT_FALSE(audio.IsHeld());
    EXPECT_GT(SecondsUntilDone(audio, voice, 2.0), 0) << "the sound did not go on once the advert closed";
}
