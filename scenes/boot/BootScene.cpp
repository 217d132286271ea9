#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Assets.h"
#include "game/audio/AudioAssets.h"
#include "game/audio/AudioSystem.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/services/AdMobSystem.h"
#include "game/services/FirebaseSystem.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
using engine::AudioSource;

// A decent run earns 50 to 150 (and the advert can double it): character 2 opens after a
// few good runs, character 3 is the longer goal.
constexpr int kCharacterBPrice = 300;
constexpr int kCharacterCPrice = 800;

struct Sound {
    const char* name;  // the source's object name, which the trace reports
    const char* clip;
    float volume;
    bool loop;
};

// Balanced by ear against the music at its run volume.
constexpr std::array kSounds{
    Sound{"sound_Drink", "sounds/drink.wav", 0.9f, false},
    Sound{"sound_GarbageSucc", "sounds/toss.wav", 0.85f, false},
    Sound{"sound_NoDrink", "sounds/fail.wav", 0.8f, false},
    Sound{"sound_GarbageFail", "sounds/fail.wav", 0.8f, false},
    Sound{"sound_Gameover", "sounds/gameover.wav", 0.85f, false},
    Sound{"sound_CupOnTheTable", "sounds/cup_table.wav", 0.7f, false},
    Sound{"sound_ChangeScene", "sounds/slide.wav", 0.6f, false},
    // Lasts as long as the ATM is held: the release stops it.
    Sound{"sound_RunScore", "sounds/coin_ticks.wav", 0.55f, true},
    Sound{"sound_Button", "sounds/button.wav", 0.7f, false},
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

// The boot controller and the save controller share the object "Core"; the record is its child.
void MakeCore(engine::World& world) {
    engine::GameObject& go = kit::MakeObject(world, "Core", nullptr);
    auto& core = go.AddComponent<Core>();
    core.character_B_NeedMoney = kCharacterBPrice;
    core.character_C_NeedMoney = kCharacterCPrice;

    auto& save = go.AddComponent<SaveLoadSystem>();
    // Until the stored record is read, music, sound and vibration are on, as on a first start.
    auto& data = kit::MakeObject(world, "SerializedData", &go.transform()).AddComponent<SerializedData>();
    data.bgmSW = true;
    data.soundSW = true;
    data.shockSW = true;
    save.data = data;
    const engine::Ref<Core> boot(core);
    save.firstOpenEvent.Add([boot] {
        if (boot) boot->FirstOpenGame();
    });
    save.updateVersionEvent.Add([boot] {
        if (boot) boot->UpdateVersion();
    });
}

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
    std::array<engine::Ref<AudioSource>*, kSounds.size()> slots{
        &audio.sound_Drink,       &audio.sound_GarbageSucc, &audio.sound_NoDrink,
        &audio.sound_GarbageFail, &audio.sound_Gameover,    &audio.sound_CupOnTheTable,
        &audio.sound_ChangeScene, &audio.sound_RunScore,    &audio.sound_Button,
    };
    for (std::size_t i = 0; i < kSounds.size(); ++i)
        *slots[i] =
            MakeSource(world, parent, kSounds[i].name, kSounds[i].clip, kSounds[i].volume, kSounds[i].loop);
}

void MakeServices(engine::World& world) {
    auto& ads = kit::MakeObject(world, "AdMobSystem", nullptr).AddComponent<AdMobSystem>();
    // The desktop build plays the network's sample adverts; the slot counts still come from
    // the Android units below. The real units are placeholders until the store accounts exist.
    ads.sampleAd = true;
    ads.volume = 0.5f;
    ads._adUnitID_Banner_Android = {"ca-app-pub-0000000000000000/0000000001"};
    ads._adUnitID_Banner_iOS = {"ca-app-pub-0000000000000000/0000000002"};
    ads._adUnitID_Interstitial_Android = {"ca-app-pub-0000000000000000/0000000003"};
    ads._adUnitID_Interstitial_iOS = {"ca-app-pub-0000000000000000/0000000004"};
    ads._adUnitID_Rewarded_Android = {"ca-app-pub-0000000000000000/0000000005"};
    ads._adUnitID_Rewarded_iOS = {"ca-app-pub-0000000000000000/0000000006"};
    ads._adUnitID_Native_Android = {"ca-app-pub-0000000000000000/0000000007"};
    ads._adUnitID_Native_iOS = {"ca-app-pub-0000000000000000/0000000008"};
    kit::MakeObject(world, "FirebaseSystem", nullptr).AddComponent<FirebaseSystem>();
}

void Build(engine::Engine& engine) {
    engine::World& world = engine.world;
    MakeCore(world);
    MakeAudio(world);
    MakeServices(world);
}
}  // namespace

engine::SceneDefinition BootScene() {
    engine::SceneDefinition definition;
    definition.sounds.push_back(engine::Assets::Id(kMusic));
    for (const Sound& sound : kSounds) {
        const engine::AssetId id = engine::Assets::Id(sound.clip);
        if (std::find(definition.sounds.begin(), definition.sounds.end(), id) == definition.sounds.end())
            definition.sounds.push_back(id);
    }
    definition.build = Build;
    return definition;
}

}  // namespace scenes
