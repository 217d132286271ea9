/*
 * Plays effects by event number and glides one music source between two moods. Start sets the
 * master volume, then the menu pitch and volume, and only then starts playback. PlaySound and
 * PlayBGM read their switches from the live save record at each call, so a changed switch takes
 * effect at the next call. Both scene calls end in MoveMood, which tweens pitch and volume side by
 * side.
 */
#include "game/audio/AudioAssets.h"

#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioSettings.h"
#include "engine/object/LinkCheck.h"
#include "engine/tween/TweenManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"

namespace {

// Pairs a pointer to a member with that field's name, so one table serves both playback and the
// link check.
struct Effect {
    engine::Ref<engine::AudioSource> AudioAssets::*source;
    const char* name;
};

// The source of each event from Drink (0) to Button (9); GetObj plays nothing.
const std::array<Effect, 10> kEffects{{
    {&AudioAssets::sound_Drink, "sound_Drink"},
    {&AudioAssets::sound_GarbageSucc, "sound_GarbageSucc"},
    {&AudioAssets::sound_NoDrink, "sound_NoDrink"},
    {&AudioAssets::sound_GarbageFail, "sound_GarbageFail"},
    {&AudioAssets::sound_Gameover, "sound_Gameover"},
    {&AudioAssets::sound_CupOnTheTable, "sound_CupOnTheTable"},
    {&AudioAssets::sound_ChangeScene, "sound_ChangeScene"},
    {&AudioAssets::sound_RunScore, "sound_RunScore"},
    {nullptr, nullptr},
    {&AudioAssets::sound_Button, "sound_Button"},
}};

constexpr float kMenuPitch = 0.6f;
constexpr float kRunPitch = 1.0f;
constexpr float kMoodSeconds = 0.3f;

}  // namespace

void AudioAssets::Awake() {
    audioBGM->traceAs = engine::AudioSource::TraceAs::Music;
}

// The pitch and volume are set even when the music switch is off, so a later PlayBGM already
// starts in the menu mood.
void AudioAssets::Start() {
    engine::AudioSettings::SetMasterVolume(masterVolume);
    audioBGM->SetPitch(kMenuPitch);
    audioBGM->SetVolume(bgmVolMin);
    PlayBGM();
}

void AudioAssets::PlaySound(AudioEventEnum e) {
    const int index = static_cast<int>(e);
    // The bounds test must come first, since kEffects[index] is read right after it: AchieObj is
    // 10 and stops there. GetObj (8) passes it and stops at the null member pointer.
    if (index < 0 || index >= static_cast<int>(kEffects.size()) || !kEffects[index].source) return;
    if (!SaveLoadSystem::LiveRecord().soundSW) return;
    (this->*kEffects[index].source)->Play();
}

void AudioAssets::PlayBGM() {
    if (SaveLoadSystem::LiveRecord().bgmSW)
        audioBGM->Play();
    else
        audioBGM->Stop();
}

void AudioAssets::EnterGameScene() {
    MoveMood("run", kRunPitch, bgmVolMax);
}

void AudioAssets::ExitGameScene() {
    MoveMood("menu", kMenuPitch, bgmVolMin);
}

// The moods run on unscaled time so that pausing (time scale 0) still quietens the music.
void AudioAssets::MoveMood(const char* mood, float pitch, float volume) {
    if (auto& trace = engine().trace; trace.IsActive()) {
        // Six decimals are all a float carries, as in the music's play and stop lines.
        const auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; };
        // Emitted once, as the tweens begin, with the mood's target values rather than the current
        // ones.
        trace.Emit("music", {{"op", "mood"},
                             {"mood", mood},
                             {"pitch", rounded(pitch)},
                             {"volume", rounded(volume)},
                             {"duration", rounded(kMoodSeconds)}});
    }
    engine::Tweens::Pitch(*audioBGM, pitch, kMoodSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateMode::Unscaled);
    engine::Tweens::Volume(*audioBGM, volume, kMoodSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateMode::Unscaled);
}

void AudioAssets::CheckLinks(engine::LinkCheck& check) const {
    check.Need(audioBGM, "audioBGM");
    // A null member pointer cannot be applied to the object, so the empty row is skipped.
    for (const Effect& effect : kEffects)
        if (effect.source) check.Need(this->*effect.source, effect.name);
}
