#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"
#include "support/HeadlessWorld.h"
#include "tests/game/FixtureParts.h"

// The save side of the boot scene: "Core" carries Core and SaveLoadSystem, its child
// "SaveData" the record; the two hooks are bound to Core as the scene binds them.
class SaveFixture {
public:
    using Author = std::function<void(SerializedData&)>;

    explicit SaveFixture(const Author& author = {}, engine::EngineSettings settings = {})
        : world(std::move(settings)) {
        engine::World& w = world.world();
        w.BeginBatch();
        engine::GameObject& coreObject = w.CreateObject("Core");
        core = &coreObject.AddComponent<Core>();
        // The boot routine shows and hides these; here they are plain hidden objects.
        for (engine::Ref<engine::Transform>* shown : {&core->logoAnim, &core->openingAnim}) {
            engine::GameObject& stand_in = w.CreateObject("Shown", &coreObject.transform());
            stand_in.SetActive(false);
            *shown = &stand_in.transform();
        }
        store = &coreObject.AddComponent<SaveLoadSystem>();
        record = &fixture_parts::MakeSaveRecord(w, *store);
        if (author) author(*record);
        store->firstOpenEvent.Add([this] {
            ++firstOpens;
            core->FirstOpenGame();
        });
        store->updateVersionEvent.Add([this] {
            ++updates;
            core->UpdateVersion();
        });
        w.EndBatch();
        world.engine->trace.CaptureLog(true);
    }
    SaveFixture(const SaveFixture&) = delete;
    SaveFixture& operator=(const SaveFixture&) = delete;

    engine::PreferenceStore& prefs() { return world.engine->prefs(); }

    // Puts TEXT in the store as a previous run left it, and forgets that write.
    void Seed(std::string_view text, std::string_view key = "saveFile") {
        prefs().SetString(key, text);
        world.engine->trace.ClearRecorded();
    }

    // Starts the save start-up routine on Core, as the boot routine does; true while it still runs.
    bool Boot() {
        core->StartRoutine(store->Init(), "SaveInit");
        return core->IsRoutineRunning("SaveInit");
    }

    // Values written under KEY since the last Seed, in order.
    std::vector<std::string> Writes(std::string_view key = "saveFile") const {
        std::vector<std::string> values;
        for (const auto& e : world.engine->trace.Events("pref"))
            if (e["key"] == key) values.push_back(e["value"].get<std::string>());
        return values;
    }

    // Keys written since the last Seed, in order.
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : world.engine->trace.Events("pref")) keys.push_back(e["key"].get<std::string>());
        return keys;
    }

    std::vector<std::string> Logged(std::string_view level) const {
        std::vector<std::string> lines;
        for (const auto& e : world.engine->trace.Events("log"))
            if (e["level"] == level) lines.push_back(e["text"].get<std::string>());
        return lines;
    }

    testing_support::HeadlessWorld world;
    Core* core = nullptr;
    SaveLoadSystem* store = nullptr;
    SerializedData* record = nullptr;
    int firstOpens = 0;
    int updates = 0;
};

// The stored text of a record right after a first start on app version VERSION.
inline std::string FreshText(std::string_view version) {
    return R"({"money":0,"bestMoney":0,"character_B_AlreadySpenty":0,"character_C_AlreadySpenty":0,"version":")" +
           std::string(version) +
           R"(","tutorialEnd":false,"language":"","bgmSW":true,"bgmValue":0,"soundSW":true,"soundValue":0,"shockSW":true})";
}
