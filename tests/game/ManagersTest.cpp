/*
 * Checks the life of the managers' static `get` pointers: set while the manager lives, separate
 * for each engine, and empty once the manager or its engine is gone. A table describes each
 * manager type through small functions, so the same loops can run over all of them. Two complete
 * sets of the shipped scenes are compared by entering one engine and then the other, since `get`
 * answers for the engine entered last. Further tests cover the ads manager's later publication and
 * the failure when a manager is missing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/audio/AudioAssets.h"
#include "game/audio/AudioSystem.h"
#include "game/components/DebugSystem.h"
#include "game/core/Core.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SceneLaunchSystem.h"
#include "game/play/GameManager.h"
#include "game/services/AdMobSystem.h"
#include "game/services/FirebaseSystem.h"
#include "game/ui/GameUI.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace {

// One manager: what its `get` holds now, whether a component is one, and its accessor.
struct Manager {
    std::string name;
    std::function<const engine::Component*()> get;
    std::function<bool(const engine::Component&)> is;
    // Calls the accessor and drops its result; the death test needs just the call.
    std::function<void()> instance;
};

template <class T>
Manager Of(const char* name) {
    // Reads T::get at each call instead of storing its value, so the answer follows the engine
    // that is current at that moment.
    return {name, [] { return static_cast<const engine::Component*>(T::get); },
            [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [] { T::Instance(); }};
}

const std::vector<Manager>& Managers() {
    static const std::vector<Manager> all{
        Of<GameManager>("GameManager"),
        Of<GameUI>("GameUI"),
        Of<MenuUI>("MenuUI"),
        Of<Core>("Core"),
        Of<SaveLoadSystem>("SaveLoadSystem"),
        Of<SceneLaunchSystem>("SceneLaunchSystem"),
        Of<AudioSystem>("AudioSystem"),
        Of<AudioAssets>("AudioAssets"),
        Of<AdMobSystem>("AdMobSystem"),
        Of<FirebaseSystem>("FirebaseSystem"),
        Of<DebugSystem>("DebugSystem"),
    };
    return all;
}

// The shipped scenes (the debug scene too) built and started on a headless engine.
struct Shipped {
    // The frame at the end is needed as well as the loading: AdMobSystem publishes itself in its
    // start step, not when it is added.
    Shipped() {
        scenes::RegisterAll(w.engine->scenes());
        for (const char* scene : {"Boot", "Menu", "Game", "Debug"}) w.engine->scenes().LoadNow(scene);
        w.Frames(1);
    }
    // The live component of `manager`'s kind in this world, or null.
    engine::Component* Find(const Manager& manager) const {
        // Skips objects already marked destroyed, which may still be in the world's list, so a
        // manager just removed counts as gone.
        for (engine::GameObject* object : w.engine->world.Objects())
            for (const auto& c : object->components())
                if (!object->destroyed() && manager.is(*c)) return c.get();
        return nullptr;
    }
    testing_support::HeadlessWorld w;
};

}  // namespace

TEST(Managers, EachIsPublishedWhileItLivesScopedToItsEngineAndClearedWithIt) {
    auto first = std::make_unique<Shipped>();
    auto second = std::make_unique<Shipped>();
    for (const Manager& m : Managers()) {
        SCOPED_TRACE(m.name);
        // Makes this engine current before `get` is read; without it the value would belong to the
        // other world.
        first->w.engine->Enter();
        ASSERT_NE(first->Find(m), nullptr) << "the shipped scenes make one";
        EXPECT_EQ(m.get(), first->Find(m));
        second->w.engine->Enter();
        EXPECT_EQ(m.get(), second->Find(m)) << "each engine sees its own";
    }
    for (const Manager& m : Managers()) {
        SCOPED_TRACE(m.name);
        first->w.engine->Enter();
        // Some share an object, so one may have gone with another already.
        if (engine::Component* live = first->Find(m)) first->w.world().Destroy(live->gameObject());
        // Checked with no frame in between, so the pointer has to be cleared by Destroy itself and
        // not by a later cleanup.
        EXPECT_EQ(m.get(), nullptr) << "cleared when it goes";
        second->w.engine->Enter();
        EXPECT_EQ(m.get(), second->Find(m)) << "the other engine's is untouched";
    }
    // The first world's managers were destroyed in the loop above, so once the second engine goes
    // there is none left for `get` to return.
    second.reset();
    for (const Manager& m : Managers())
        EXPECT_EQ(m.get(), nullptr) << m.name << " is cleared with its engine";
}

TEST(Managers, TheAdsManagerIsPublishedFromItsStartStep) {
    testing_support::HeadlessWorld w;
    AdMobSystem& ads = w.world().CreateObject("AdMobSystem").AddComponent<AdMobSystem>();
    EXPECT_EQ(AdMobSystem::get, nullptr) << "others must not call it before its slots exist";
    w.Frames(1);
    EXPECT_EQ(AdMobSystem::get, &ads);
}

TEST(ManagersDeathTest, NeedingOneNoLoadedSceneMadeStopsWithItsName) {
    // This style runs the test program afresh for each death check instead of continuing from a
    // fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Manager& m : Managers()) {
        SCOPED_TRACE(m.name);
        // The call dies in a child process, so the loop goes on to the next manager. No world is
        // built in this test, which leaves each `get` empty.
        EXPECT_DEATH(m.instance(), m.name + " is needed, but no loaded scene has made one");
    }
}
