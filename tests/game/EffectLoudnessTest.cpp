// What a player hears of each sound effect: its clip as the build made it, at the volume its
// source in the menu scene plays it. Every effect must come out at one loudness; before they were
// balanced, the game-over jingle was several times louder than the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/media/WavFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Assets.h"
#include "game/audio/AudioAssets.h"
#include "tests/game/SceneFixture.h"

namespace {

// The RMS of the clip's loudest tenth of a second (all of it when shorter), in dB of full scale.
double Loudness(const engine::Pcm16& clip) {
    const std::size_t window =
        std::min<std::size_t>(clip.samples.size(), static_cast<std::size_t>(clip.rate / 10));
    double loudest = 0.0;
    for (std::size_t start = 0; start + window <= clip.samples.size(); start += 128) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) sum += std::pow(clip.samples[i] / 32767.0, 2);
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return 10.0 * std::log10(loudest);
}

}  // namespace

TEST(EffectLoudness, EveryEffectOfTheMenuSceneIsHeardAtOneLoudness) {
    SceneFixture scenes;
    scenes.Load({"Boot", "Menu"});
    ASSERT_NE(AudioAssets::get, nullptr);
    const AudioAssets& audio = *AudioAssets::get;
    double quietest = 0, loudest = -100;
    for (const auto* source : {&audio.sound_Drink, &audio.sound_GarbageSucc, &audio.sound_NoDrink,
                               &audio.sound_GarbageFail, &audio.sound_Gameover, &audio.sound_CupOnTheTable,
                               &audio.sound_ChangeScene, &audio.sound_RunScore, &audio.sound_Button}) {
        ASSERT_TRUE(*source);
        const engine::AudioSource& s = **source;
        engine::Pcm16 clip;
        std::string error;
        ASSERT_TRUE(engine::WavFile::Decode(engine::Assets::FullPath(s.clip), clip, error)) << error;
        const double heard = Loudness(clip) + 20.0 * std::log10(s.volume());
        RecordProperty(s.gameObject().name(), std::to_string(heard));
        quietest = std::min(quietest, heard);
        loudest = std::max(loudest, heard);
    }
    EXPECT_LE(loudest - quietest, 1.0) << "from " << quietest << " to " << loudest << " dB";
}
