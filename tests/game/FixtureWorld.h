#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Backend.h"
#include "engine/render/RenderSystem.h"
#include "game/audio/AudioAssets.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerCell.h"
#include "scenes/SceneDefinitions.h"
#include "support/HeadlessWorld.h"
#include "tests/game/FixtureParts.h"

namespace fixture_parts {

// The shipped Boot, Menu and Game scenes on a headless engine, built at once: the boot
// scene, the record loaded (or made, on a first start), then the menu and the game, without
// the boot routine's logo, opening and loader. No frame has run when the constructor
// returns, so a fixture can still set fields before the scenes' start callbacks read them.
// Presses go through the real pointer path (window pixels, top-left origin, as the platform
// reports them).
class FixtureWorld {
public:
    explicit FixtureWorld(std::uint64_t seed) : w(Seeded(seed)) {
        engine::SceneManager& scenes = w.engine->scenes();
        scenes.Register("Boot", scenes::BootScene());
        scenes.Register("Menu", scenes::MenuScene());
        scenes.Register("Game", scenes::GameScene());
        scenes.LoadNow("Boot");
        if (SaveLoadSystem* save = SaveLoadSystem::get) save->StartRoutine(save->Init(), "Init");
        scenes.LoadNow("Menu");
        scenes.LoadNow("Game");
        // The scenes are all here already: the boot routine (logo, opening, the loader's
        // transition) would read the record again and bring them in a second time.
        if (Core::get) Core::get->SetEnabled(false);
    }
    FixtureWorld(const FixtureWorld&) = delete;
    FixtureWorld& operator=(const FixtureWorld&) = delete;

    testing_support::HeadlessWorld w;

    std::vector<nlohmann::ordered_json> Events(std::string_view kind) const {
        return w.engine->trace.Events(kind);
    }
    std::vector<std::string> Sounds() const { return SoundNames(w.engine->trace); }
    void Forget() { w.engine->trace.ClearRecorded(); }

    // ---- pointer ------------------------------------------------------------------------

    // Window pixels of a UI element's place on the canvas.
    engine::Vec2 WindowPoint(const engine::GameObject& element) const {
        const engine::Vec3 p = element.transform().position();
        return w.engine->render().CanvasToWindow({p.x, p.y});
    }
    void Queue(engine::PointerInput::Kind kind, engine::Vec2 window) {
        w.backend->QueuePointer({kind, window});
    }
    // Press and release in one frame.
    void Click(engine::Vec2 window) {
        Queue(engine::PointerInput::Kind::Down, window);
        Queue(engine::PointerInput::Kind::Up, window);
        w.Frames(1);
    }
    void ClickUi(const engine::GameObject& element) { Click(WindowPoint(element)); }
    void ClickUi(const engine::Component& element) { ClickUi(element.gameObject()); }
    // A press (or release) on the element, dispatched in one frame.
    void Press(const engine::GameObject& element) {
        Queue(engine::PointerInput::Kind::Down, WindowPoint(element));
        w.Frames(1);
    }
    void Release(const engine::GameObject& element) {
        Queue(engine::PointerInput::Kind::Up, WindowPoint(element));
        w.Frames(1);
    }

protected:
    static engine::EngineSettings Seeded(std::uint64_t seed) {
        engine::EngineSettings settings;
        settings.seed = seed;
        return settings;
    }
    // The object at `path` below `root`; a scene without it is a broken fixture.
    static engine::GameObject& Child(const engine::Transform& root, std::string_view path) {
        engine::Transform* found = root.Find(path);
        if (!found)
            throw std::logic_error("no \"" + std::string(path) + "\" under \"" + root.gameObject().name() +
                                   "\"");
        return found->gameObject();
    }
    // Component `T` of `go`.
    template <class T>
    static T& Get(const engine::GameObject& go) {
        T* component = go.GetComponent<T>();
        if (!component) throw std::logic_error("\"" + go.name() + "\" lacks a component the fixture reads");
        return *component;
    }
    // Component `T` of the object at `path` below `root`.
    template <class T>
    static T& Child(const engine::Transform& root, std::string_view path) {
        return Get<T>(Child(root, path));
    }
    // A manager the scenes publish.
    template <class T>
    static T& Manager(T* get, const char* what) {
        if (!get) throw std::logic_error(std::string("the scenes publish no ") + what);
        return *get;
    }
    template <class T>
    static T& Linked(const engine::Ref<T>& ref, const char* what) {
        if (!ref) throw std::logic_error(std::string("the scene does not link ") + what);
        return *ref;
    }

public:
    // What every game fixture reads: the record, the sounds, the game manager, its characters.
    SerializedData* data = nullptr;
    AudioAssets* audio = nullptr;
    GameManager* gm = nullptr;
    std::array<PlayerCell*, 3> players{};

protected:
    void CollectGame() {
        data = &Linked(Manager(SaveLoadSystem::get, "save controller").data, "a save record");
        audio = &Manager(AudioAssets::get, "sound manager");
        gm = &Manager(GameManager::get, "game manager");
        if (gm->playerGroup.size() != players.size())
            throw std::logic_error("the game scene lacks a character");
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i] = &Linked(gm->playerGroup[i], "a character");
    }
};

}  // namespace fixture_parts
