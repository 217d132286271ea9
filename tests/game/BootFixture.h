#pragma once
// The shipped scenes started the way the app starts them: the boot scene alone, everything
// else through the boot routine and the scene loader. A later start is given the record it
// finds stored. Taps go through the real pointer path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/SceneLaunchSystem.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace boot_test {

using Json = nlohmann::ordered_json;

// What a start finds stored: nothing (a first start), or a record with these values.
struct Stored {
    bool tutorialEnd = true;
    bool bgmSW = true, soundSW = true, shockSW = true;
    int money = 0;
};

class BootFixture {
public:
    // `stored` is written before the start; `saveDir` (kept by the caller) lets a second
    // fixture start on what the first one saved.
    explicit BootFixture(std::optional<Stored> stored = {}, const std::filesystem::path& saveDir = {})
        : world(Settings(saveDir)) {
        scenes::RegisterAll(world.engine->scenes());
        if (stored) world.engine->prefs().SetString("saveFile", RecordText(*stored));
        world.engine->scenes().LoadNow("Boot");
        // What the test sees begins with the first frame.
        Forget();
    }

    // The stored text of a record with the app's version, as the game writes it.
    static std::string RecordText(const Stored& s) {
        Json record;
        record["money"] = s.money;
        record["bestMoney"] = 0;
        record["character_B_AlreadySpenty"] = 0;
        record["character_C_AlreadySpenty"] = 0;
        record["version"] = engine::Application::version();
        record["tutorialEnd"] = s.tutorialEnd;
        record["language"] = "";
        record["bgmSW"] = s.bgmSW;
        record["bgmValue"] = 0;
        record["soundSW"] = s.soundSW;
        record["soundValue"] = 0;
        record["shockSW"] = s.shockSW;
        return record.dump();
    }

    // Frames until `done` holds (checked after each frame); fails the test after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            world.Frames(1);
            if (done()) return i;
        }
        ADD_FAILURE() << "condition not met within " << limit << " frames";
        return limit;
    }
    // Frames until the loader has brought in the game and taken its cover away.
    int UntilMenu() {
        return RunUntil(
            [&] {
                const SceneLaunchSystem* loader = SceneLaunchSystem::get;
                return world.engine->scenes().IsLoaded("Game") && loader &&
                       !loader->IsRoutineRunning("Transitions");
            },
            2000);
    }

    // The object at `path`: the first active object of that name, or "Parent/Child/..." below
    // the first active object named Parent (active or not).
    engine::GameObject* Find(std::string_view path) const {
        const std::size_t slash = path.find('/');
        engine::GameObject* root = world.engine->world.Find(path.substr(0, slash));
        if (!root || slash == std::string_view::npos) return root;
        engine::Transform* found = root->transform().Find(path.substr(slash + 1));
        return found ? &found->gameObject() : nullptr;
    }
    // A press and a release at the centre of the UI object at `path`, in one frame.
    void Tap(std::string_view path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec3 at = go->transform().position();
        const engine::Vec2 window = world.engine->render().CanvasToWindow({at.x, at.y});
        world.backend->QueuePointer({engine::PointerInput::Kind::Down, window});
        world.backend->QueuePointer({engine::PointerInput::Kind::Up, window});
        world.Frames(1);
    }

    std::vector<Json> Events(std::string_view kind) const { return world.engine->trace.Events(kind); }
    int Count(std::string_view kind) const { return static_cast<int>(Events(kind).size()); }
    // Events of `kind` whose `field` is `value`.
    int Count(std::string_view kind, const char* field, std::string_view value) const {
        int n = 0;
        for (const Json& e : Events(kind)) n += e.contains(field) && e[field] == value;
        return n;
    }
    void Forget() { world.engine->trace.ClearRecorded(); }

    testing_support::HeadlessWorld world;

private:
    static engine::EngineSettings Settings(const std::filesystem::path& saveDir) {
        engine::EngineSettings s;
        s.saveDir = saveDir;
        return s;
    }
};

}  // namespace boot_test
