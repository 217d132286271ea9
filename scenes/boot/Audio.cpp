#include <algorithm>
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Assets.h"
#include "game/audio/AudioAssets.h"
#include "game/audio/AudioSystem.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BootParts.h"

namespace scenes::boot {

namespace {
using engine::AudioSource;

struct Sound {
    const char* name;  // the source's object name, which the trace reports
    const char* clip;
    bool loop;
};

// The clips are all made to one loudness, so every effect plays at one volume, set by ear
// against the music at its run volume.
constexpr float kEffectVolume = 0.85f;
constexpr float kMasterVolume = 1.6f;
constexpr std::array kSounds{
    Sound{"sound_Drink", "sounds/drink.wav", false},
    Sound{"sound_GarbageSucc", "sounds/toss.wav", false},
    Sound{"sound_NoDrink", "sounds/fail.wav", false},
    Sound{"sound_GarbageFail", "sounds/fail.wav", false},
    Sound{"sound_Gameover", "sounds/gameover.wav", false},
    Sound{"sound_CupOnTheTable", "sounds/cup_table.wav", false},
    Sound{"sound_ChangeScene", "sounds/slide.wav", false},
    // Lasts as long as the ATM is held: the release stops it.
    Sound{"sound_RunScore", "sounds/coin_ticks.wav", true},
    Sound{"sound_Button", "sounds/button.wav", false},
};
constexpr const char* kMusic = "sounds/music_loop.wav";

engine::Ref<AudioSource> MakeSource(engine::World& world, engine::Transform& parent, const char* name,
                                    const char* clip, float volume, bool loop) {
    auto& source = kit::MakeObject(world, name, &parent).AddComponent<AudioSource>();
    source.clip = engine::Assets::Id(clip);
    source.SetVolume(volume);
    source.SetLoop(loop);
    return engine::Ref<AudioSource>(source);
}
}  // namespace

void MakeAudio(engine::World& world) {
    engine::GameObject& go = kit::MakeObject(world, "AudioAssets", nullptr);
    auto& audio = go.AddComponent<AudioAssets>();
    // The global volume factors; no source carries a SoundBlock, so they scale nothing yet.
    go.AddComponent<AudioSystem>();
    engine::Transform& parent = go.transform();
    audio.audioBGM = MakeSource(world, parent, "audioBGM", kMusic, 0.3f, true);
    audio.audioBGM->traceAs = AudioSource::TraceAs::Music;
    audio.bgmVolMax = 0.5f;
    audio.bgmVolMin = 0.3f;
    // Brings a run to the loudness phone games play at (bench/loudness.sh measures it).
    audio.masterVolume = kMasterVolume;
    std::array<engine::Ref<AudioSource>*, kSounds.size()> slots{
        &audio.sound_Drink,       &audio.sound_GarbageSucc, &audio.sound_NoDrink,
        &audio.sound_GarbageFail, &audio.sound_Gameover,    &audio.sound_CupOnTheTable,
        &audio.sound_ChangeScene, &audio.sound_RunScore,    &audio.sound_Button,
    };
    for (std::size_t i = 0; i < kSounds.size(); ++i)
        *slots[i] =
            MakeSource(world, parent, kSounds[i].name, kSounds[i].clip, kEffectVolume, kSounds[i].loop);
}

std::vector<engine::AssetId> AudioClips() {
    std::vector<engine::AssetId> clips{engine::Assets::Id(kMusic)};
    for (const Sound& sound : kSounds) {
        const engine::AssetId id = engine::Assets::Id(sound.clip);
        if (std::find(clips.begin(), clips.end(), id) == clips.end()) clips.push_back(id);
    }
    return clips;
}

}  // namespace scenes::boot
