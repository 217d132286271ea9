// The saved record's text: whatever the store holds under "saveFile", loading it never stops
// the game, keeps the text aside when any of it cannot be read, and what the game saves next
// loads back to the very same record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "Require.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SerializedData.h"

namespace {

// The save controller and its record alone on a headless engine.
struct SaveWorld {
    fuzz::FuzzFolder folder{"save-record"};
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::Engine> engine;
    SaveLoadSystem* saves = nullptr;
    SerializedData* record = nullptr;
    int warnings = 0;

    SaveWorld() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
        engine::EngineSettings settings;
        settings.saveDir = folder.path();
        engine = std::make_unique<engine::Engine>(backend, settings);
        engine::GameObject& controller = engine->world.CreateObject("SaveLoadSystem");
        saves = &controller.AddComponent<SaveLoadSystem>();
        record = &engine->world.CreateObject("Data", &controller.transform()).AddComponent<SerializedData>();
        saves->data = engine::Ref<SerializedData>(*record);
        engine::Log::AddSink([this](engine::LogLevel level, std::string_view) {
            if (level != engine::LogLevel::Debug) ++warnings;
        });
    }
};

struct Fields {
    int money, bestMoney, b, c;
    std::string version;
    bool tutorialEnd;
    std::string language;
    bool bgmSW;
    float bgmValue;
    bool soundSW;
    float soundValue;
    bool shockSW;
    bool operator==(const Fields&) const = default;
};

Fields Read(const SerializedData& d) {
    return {d.money,    d.bestMoney, d.character_B_AlreadySpenty, d.character_C_AlreadySpenty,
            d.version,  d.tutorialEnd, d.language, d.bgmSW, d.bgmValue, d.soundSW, d.soundValue, d.shockSW};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SaveWorld* world = new SaveWorld;
    engine::PreferenceStore& prefs = world->engine->prefs();
    prefs.DeleteKey(SaveLoadSystem::kUnreadableKey);
    prefs.SetString(SaveLoadSystem::kSaveKey, std::string_view(reinterpret_cast<const char*>(data), size));
    // The text as the store keeps it (bytes that are not UTF-8 never reach the record).
    const std::string stored = prefs.GetString(SaveLoadSystem::kSaveKey);

    // Every input starts from a fresh record, so a finding replays on its own.
    SerializedData& r = *world->record;
    r.money = r.bestMoney = r.character_B_AlreadySpenty = r.character_C_AlreadySpenty = 0;
    r.version = r.language = {};
    r.tutorialEnd = r.bgmSW = r.soundSW = r.shockSW = false;
    r.bgmValue = r.soundValue = 0;

    world->warnings = 0;
    world->saves->DoLoad();
    if (world->warnings > 0 && !stored.empty())
        fuzz::Require(prefs.GetString(SaveLoadSystem::kUnreadableKey) == stored,
                      "a text not read in full is kept aside");

    const Fields loaded = Read(*world->record);
    world->saves->DoSave();
    world->saves->DoLoad();
    fuzz::Require(Read(*world->record) == loaded, "a saved record loads back unchanged");
    return 0;
}
