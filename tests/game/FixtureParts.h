#pragma once
// Pieces the game fixtures build alike: the save record, the sound manager with its ten
// sources, the canvas-to-window mapping and the sounds traced.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector.h"
#include "engine/object/World.h"
#include "engine/platform/Trace.h"
#include "game/audio/AudioAssets.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"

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
