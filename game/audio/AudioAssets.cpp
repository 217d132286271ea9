#include "game/audio/AudioAssets.h"

#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineScoped.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"

AudioAssets* AudioAssets::get = nullptr;
static const engine::EngineScoped scopedGet{AudioAssets::get};

namespace {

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

constexpr int kMusicSlot = 10;
constexpr int kRecordSlot = 11;
constexpr float kMenuPitch = 0.6f;
constexpr float kRunPitch = 1.0f;
constexpr float kMoodSeconds = 0.3f;

}  // namespace

void AudioAssets::Awake() {
    get = this;
    if (audioBGM) audioBGM->traceAs = engine::AudioSource::TraceAs::Music;
}

void AudioAssets::Start() {
    if (audioBGM) {
        audioBGM->SetPitch(kMenuPitch);
        audioBGM->SetVolume(bgmVolMin);
    }
    PlayBGM();
}

void AudioAssets::OnDestroy() {
    if (get == this) get = nullptr;
}

void AudioAssets::ReportMissing(int slot, const char* what) {
    const unsigned bit = 1u << slot;
    if (reported_ & bit) return;
    reported_ |= bit;
    engine::Log::Error("AudioAssets on \"{0}\": {1} is not set", gameObject().name(), what);
}

const SerializedData* AudioAssets::Record() {
    if (SaveLoadSystem::get && SaveLoadSystem::get->data) return SaveLoadSystem::get->data.get();
    ReportMissing(kRecordSlot, "the save record (SaveLoadSystem data)");
    return nullptr;
}

void AudioAssets::PlaySound(AudioEventEnum e) {
    const int index = static_cast<int>(e);
    if (index < 0 || index >= static_cast<int>(kEffects.size()) || !kEffects[index].source) return;
    const SerializedData* record = Record();
    if (!record || !record->soundSW) return;
    const engine::Ref<engine::AudioSource>& source = this->*kEffects[index].source;
    if (!source) {
        ReportMissing(index, kEffects[index].name);
        return;
    }
    source->Play();
}

void AudioAssets::PlayBGM() {
    if (!audioBGM) {
        ReportMissing(kMusicSlot, "audioBGM");
        return;
    }
    const SerializedData* record = Record();
    if (record && record->bgmSW)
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
    if (!audioBGM) {
        ReportMissing(kMusicSlot, "audioBGM");
        return;
    }
    if (auto& trace = engine().trace; trace.IsActive()) {
        // Six decimals are all a float carries, as in the music's play and stop lines.
        const auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; };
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
