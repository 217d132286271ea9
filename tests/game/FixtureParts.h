#pragma once
// Pieces the game fixtures build alike: the save record, the sound manager with its ten
// sources, the sample-ad manager, the characters, UI elements and the canvas-to-window mapping.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector.h"
#include "engine/object/World.h"
#include "engine/platform/Trace.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerCell.h"
#include "game/services/AdMobSystem.h"
#include "game/ui/OnPointerBlock.h"

namespace fixture_parts {

// The record on a child `name` of the store's object, linked as the store's data.
inline SerializedData& MakeSaveRecord(engine::World& world, SaveLoadSystem& store,
                                      const std::string& name = "SaveData") {
    auto& record = world.CreateObject(name, &store.gameObject().transform()).AddComponent<SerializedData>();
    store.data = record;
    return record;
}

struct AudioSlot {
    const char* name;
    engine::Ref<engine::AudioSource> AudioAssets::*field;
};
// The sound manager's sources in the order the boot scene makes them, the music first.
inline constexpr std::array<AudioSlot, 10> kAudioSlots{{
    {"audioBGM", &AudioAssets::audioBGM},
    {"sound_Drink", &AudioAssets::sound_Drink},
    {"sound_GarbageSucc", &AudioAssets::sound_GarbageSucc},
    {"sound_NoDrink", &AudioAssets::sound_NoDrink},
    {"sound_GarbageFail", &AudioAssets::sound_GarbageFail},
    {"sound_Gameover", &AudioAssets::sound_Gameover},
    {"sound_CupOnTheTable", &AudioAssets::sound_CupOnTheTable},
    {"sound_ChangeScene", &AudioAssets::sound_ChangeScene},
    {"sound_RunScore", &AudioAssets::sound_RunScore},
    {"sound_Button", &AudioAssets::sound_Button},
}};

using SourceMade = std::function<void(std::string_view name, engine::AudioSource& source)>;

// "AudioAssets" with one child source per field, named after it and linked; `made` sees each
// source before it is linked.
inline AudioAssets& MakeAudioAssets(engine::World& world, const SourceMade& made = {}) {
    engine::GameObject& root = world.CreateObject("AudioAssets");
    auto& assets = root.AddComponent<AudioAssets>();
    for (const AudioSlot& slot : kAudioSlots) {
        auto& source = world.CreateObject(slot.name, &root.transform()).AddComponent<engine::AudioSource>();
        if (made) made(slot.name, source);
        assets.*slot.field = engine::Ref<engine::AudioSource>(source);
    }
    return assets;
}

// The sound manager as the game fixtures hear it: full music in a run, 0.4 in the menu.
inline AudioAssets& MakeFixtureAudio(engine::World& world) {
    AudioAssets& audio = MakeAudioAssets(world);
    audio.bgmVolMax = 1;
    audio.bgmVolMin = 0.4f;
    // Outside a batch its Awake ran before the sources were linked.
    audio.audioBGM->traceAs = engine::AudioSource::TraceAs::Music;
    return audio;
}

// "AdMobSystem" on the network's sample adverts, with one banner and one rewarded unit.
inline AdMobSystem& MakeSampleAds(engine::World& world) {
    auto& ads = world.CreateObject("AdMobSystem").AddComponent<AdMobSystem>();
    ads.sampleAd = true;
    ads._adUnitID_Banner_Android = {"banner"};
    ads._adUnitID_Rewarded_Android = {"rewarded"};
    return ads;
}

// A UI element `T` on a new object at `at`, local to `parent`.
template <class T>
T& MakeUiElement(engine::World& world, const std::string& name, engine::Transform* parent, engine::Vec2 at) {
    engine::GameObject& go = world.CreateObject(name, parent);
    go.transform().localPosition = {at.x, at.y, 0};
    return go.AddComponent<T>();
}

// Character `index` (from 0) of the game manager: "Player0N" with its Animator and
// PlayerCell, and the "TimeCloseIcon" child the cell shrinks.
inline PlayerCell& MakePlayer(engine::World& world, GameManager& gm, std::size_t index) {
    engine::GameObject& body = world.CreateObject("Player0" + std::to_string(index + 1));
    auto& animator = body.AddComponent<engine::Animator>();
    engine::GameObject& icon = world.CreateObject("TimeCloseIcon", &body.transform());
    auto& cell = body.AddComponent<PlayerCell>();
    cell.animator = animator;
    cell.timeCloseIcon = icon.transform();
    gm.playerGroup.emplace_back(cell);
    return cell;
}

// A pointer control with the values a scene gives it.
inline OnPointerBlock& AddControl(engine::GameObject& go) {
    auto& block = go.AddComponent<OnPointerBlock>();
    block.DefaultValue();
    return block;
}

// Window pixels, top-left origin, of a point in canvas units (origin centre, y up) on the
// 1242 x 2688 reference canvas.
inline engine::Vec2 CanvasToWindow(engine::Vec2 windowSize, engine::Vec2 canvas) {
    const float scale = std::min(windowSize.x / 1242.0f, windowSize.y / 2688.0f);
    return {windowSize.x / 2 + canvas.x * scale, windowSize.y / 2 - canvas.y * scale};
}

// The names of the sounds traced so far, in order.
inline std::vector<std::string> SoundNames(const engine::Trace& trace) {
    std::vector<std::string> names;
    for (const auto& e : trace.Events("sound")) names.push_back(e["name"].get<std::string>());
    return names;
}

}  // namespace fixture_parts
