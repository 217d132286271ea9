/*
 * Drives scene loads and unloads through a headless engine and compares each returned operation
 * with what the world then holds. Two tests register a one-object scene under a name, start an
 * operation on it and run frames by hand before looking again. The last one uses a name that was
 * not registered and reads the errors from the engine's trace.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/object/SceneManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
SceneDefinition OneObjectScene(const char* name) {
    SceneDefinition d;
    d.textures.push_back(Assets::Id("sprites/game/drink.svg"));
    // The lambda keeps the pointer, not the characters, so the name must outlive the definition;
    // the callers pass string literals.
    d.build = [name](Engine& e) { e.world.CreateObject(name); };
    return d;
}
}  // namespace

TEST(SceneManager, AHeldBackLoadWaitsAtNinetyPercentUntilAllowed) {
    HeadlessWorld w;
    w.engine->scenes().Register("Menu", OneObjectScene("menu object"));
    auto op = w.engine->scenes().LoadSceneAsync("Menu");
    op->SetAllowSceneActivation(false);
    // Files are decoded on a worker: give it real time, frame by frame.
    for (int i = 0; i < 400 && op->progress() < 0.9f; ++i) {
        w.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The extra frames show that the load stays at 0.9, not merely that it passes through it.
    w.Frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(w.engine->scenes().IsLoaded("Menu"));
    EXPECT_EQ(w.world().Find("menu object"), nullptr);

    op->SetAllowSceneActivation(true);
    w.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(w.engine->scenes().IsLoaded("Menu"));
    ASSERT_NE(w.world().Find("menu object"), nullptr);
    EXPECT_EQ(w.world().Find("menu object")->scene(), "Menu");
}

TEST(SceneManager, UnloadingRemovesTheScenesObjectsOverTheNextFrame) {
    HeadlessWorld w;
    w.engine->scenes().Register("Game", OneObjectScene("game object"));
    ASSERT_TRUE(w.engine->scenes().LoadNow("Game"));
    auto op = w.engine->scenes().UnloadSceneAsync("Game");
    // The object and the loaded state go only once a frame has run, so the operation is still open
    // here.
    EXPECT_FALSE(op->isDone());
    w.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(w.engine->scenes().IsLoaded("Game"));
    EXPECT_EQ(w.world().Find("game object"), nullptr);
}

TEST(SceneManager, AnUnknownNameFailsAtOnceWithALoggedError) {
    HeadlessWorld w;
    auto load = w.engine->scenes().LoadSceneAsync("Nowhere");
    auto unload = w.engine->scenes().UnloadSceneAsync("Nowhere");
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(unload->isDone());
    int errors = 0;
    // The comparison adds 1 for an error and 0 otherwise; one error from each call makes 2.
    for (const auto& e : w.engine->trace.Events("log")) errors += e["level"] == "error";
    EXPECT_EQ(errors, 2);
}
