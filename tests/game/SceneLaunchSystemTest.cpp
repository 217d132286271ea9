/*
 * Checks the order and timing in which SceneLaunchSystem unloads, loads and activates scenes,
 * fades its cover and calls back. LoaderWorld builds a headless engine with two tiny scenes and a
 * loader, and reads the engine's "scene" trace events back as steps with frame numbers. Tests
 * start a routine on the loader, advance a set number of frames, then compare steps, flags and
 * callback counts. Frames only pass when a test asks for them, so results can be pinned to an
 * exact frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/SceneManager.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "game/core/SceneLaunchSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using Names = SceneLaunchSystem::Names;

// Two small scenes, "A" and "B", each with one object and a file to decode, and a loader
// made as a scene makes it, with or without its cover and loading animation.
class LoaderWorld {
public:
    // Registers both scenes, then makes the loader and its canvas in one batch and runs a frame.
    // Without a cover the loader gets neither background nor animObject, though both objects still
    // exist for a test to hand over.
    explicit LoaderWorld(bool withCover) {
        for (const char* name : {"A", "B"}) {
            engine::SceneDefinition d;
            d.textures.push_back(engine::Assets::Id("sprites/game/drink.svg"));
            // The name is captured by value: the loop variable is gone by the time the scene is
            // built, while the literal it points to stays.
            d.build = [name](engine::Engine& e) { e.world.CreateObject(std::string("in ") + name); };
            w.engine->scenes().Register(name, std::move(d));
        }
        engine::World& world = w.world();
        // The batch holds back waking until EndBatch, so the loader already has its cover and
        // animation when it wakes and can hide them.
        world.BeginBatch();
        engine::GameObject& canvas = world.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        cover = &world.CreateObject("cover", &canvas.transform());
        image = &cover->AddComponent<engine::Image>();
        animation = &world.CreateObject("animation", &canvas.transform());
        loader = &world.CreateObject("loader").AddComponent<SceneLaunchSystem>();
        if (withCover) {
            loader->background = *cover;
            loader->animObject = *animation;
        }
        world.EndBatch();
        w.Frames(1);
        // Drops what the setup recorded, so the steps start with the test's own actions.
        w.engine->trace.ClearRecorded();
    }

    // "load A", "activate A", ... in the order they happened, with their frames.
    std::vector<std::string> SceneSteps() const {
        std::vector<std::string> steps;
        for (const auto& e : w.engine->trace.Events("scene"))
            steps.push_back(e["op"].get<std::string>() + " " + e["name"].get<std::string>());
        return steps;
    }
    // Gives the frame of the first step with this text, such as "load A". A step that never
    // happened fails the test and gives 0.
    std::uint64_t FrameOf(std::string_view step) const {
        for (const auto& e : w.engine->trace.Events("scene"))
            if (e["op"].get<std::string>() + " " + e["name"].get<std::string>() == step)
                return e["frame"].get<std::uint64_t>();
        ADD_FAILURE() << "no " << step;
        return 0;
    }
    std::uint64_t Frame() const { return w.engine->time.frame; }
    bool Loaded(const char* name) const { return w.engine->scenes().IsLoaded(name); }

    testing_support::HeadlessWorld w;
    SceneLaunchSystem* loader = nullptr;
    engine::GameObject* cover = nullptr;
    engine::Image* image = nullptr;
    engine::GameObject* animation = nullptr;
};

}  // namespace

TEST(SceneLaunchSystem, HidesItsCoverAndAnimationWhenCreated) {
    LoaderWorld l(true);
    EXPECT_FALSE(l.cover->activeSelf());
    EXPECT_FALSE(l.animation->activeSelf());
    EXPECT_FLOAT_EQ(l.loader->transitionTime, 0.25f);
}

TEST(SceneLaunchSystem, EmptyListsWithoutACoverCallBackInTheFrameTheTransitionStarts) {
    LoaderWorld l(false);
    // Only the animation is handed over, so there is no fade to wait for but still something to
    // show during the transition.
    l.loader->animObject = *l.animation;
    const std::uint64_t start = l.Frame();
    int calls = 0;
    bool shownAtCallback = false;
    l.loader->TransitionsEvent({}, {}, [&] {
        ++calls;
        // Noted inside the callback because the animation is hidden again by the time
        // TransitionsEvent returns.
        shownAtCallback = l.animation->activeSelf();
    });
    EXPECT_EQ(calls, 1);
    // No frame was advanced, so the whole transition ran inside the call that started it.
    EXPECT_EQ(l.Frame(), start);
    EXPECT_TRUE(shownAtCallback);
    EXPECT_FALSE(l.animation->activeSelf());
    EXPECT_FALSE(l.loader->IsRoutineRunning("Transitions"));
}

TEST(SceneLaunchSystem, TheCoverIsBlackAQuarterSecondAfterTheStartAndGoneAQuarterSecondAfterTheCallback) {
    LoaderWorld l(true);
    const std::uint64_t start = l.Frame();
    std::uint64_t calledAt = 0;
    l.loader->TransitionsEvent({}, {"A"}, [&] {
        calledAt = l.Frame();
        EXPECT_TRUE(l.Loaded("A"));
    });
    EXPECT_TRUE(l.cover->activeSelf());
    // The cover starts fully transparent, so switching it on does not make the screen jump.
    EXPECT_EQ(l.image->color, engine::Color::Black(0));
    // The transition time of 0.25 comes to 15 frames here: after 14 the cover is not yet opaque,
    // and the next one finishes it.
    l.w.Frames(14);
    EXPECT_LT(l.image->color.a, 1);
    EXPECT_FALSE(l.animation->activeSelf());
    EXPECT_TRUE(l.SceneSteps().empty()) << "no scene is touched before the cover is black";
    l.w.Frames(1);
    EXPECT_EQ(l.image->color, engine::Color::Black(1));
    EXPECT_TRUE(l.animation->activeSelf());
    // Loading starts in the very frame the cover turns black, with no idle frame between.
    EXPECT_EQ(l.FrameOf("load A"), start + 15);

    while (calledAt == 0 && l.Frame() < start + 100) l.w.Frames(1);
    // The wait above gives up 100 frames after the start, so a callback that never comes fails
    // here instead of hanging the test.
    ASSERT_NE(calledAt, 0u);
    EXPECT_EQ(calledAt, l.FrameOf("activate A"));
    EXPECT_FALSE(l.animation->activeSelf());
    // The fade back is counted from the callback's frame, where the loop stopped: 14 frames later
    // the cover still shows, and the 15th switches it off.
    l.w.Frames(14);
    EXPECT_TRUE(l.cover->activeSelf());
    EXPECT_GT(l.image->color.a, 0);
    l.w.Frames(1);
    EXPECT_FALSE(l.cover->activeSelf());
    EXPECT_FALSE(l.loader->IsRoutineRunning("Transitions"));
}

TEST(SceneLaunchSystem, ScenesComeInOneAfterTheOtherAndOnlyAfterTheUnloads) {
    LoaderWorld l(false);
    ASSERT_TRUE(l.w.engine->scenes().LoadNow("B"));
    // Forgets the direct load of B, which would otherwise stand first among the steps.
    l.w.engine->trace.ClearRecorded();
    int calls = 0;
    // B is in both lists, so it has to be gone before it can come in again as the last scene.
    l.loader->TransitionsEvent({"B"}, {"A", "B"}, [&] { ++calls; });
    l.w.Frames(10);
    EXPECT_EQ(l.SceneSteps(),
              (std::vector<std::string>{"unload B", "load A", "activate A", "load B", "activate B"}));
    EXPECT_GE(l.FrameOf("load B"), l.FrameOf("activate A"))
        << "the second load waits for the first activation";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(l.Loaded("A") && l.Loaded("B"));
}

TEST(SceneLaunchSystem, PhaseOneCallsBackAtTheReadyPointAndLoadingOnlyOnceTheSceneIsActive) {
    LoaderWorld l(false);
    std::vector<std::string> calls;
    // Makes a callback that records its scene and whether that scene was loaded at the moment of
    // the call. The references are to the test's own locals, so the callback stays valid after
    // note has returned.
    auto note = [&](const char* scene) {
        return [&calls, &l, scene] {
            calls.push_back(std::string(scene) + (l.Loaded(scene) ? " active" : " ready"));
        };
    };
    l.loader->StartRoutine(l.loader->LoadingScene("A", note("A")));
    l.w.Frames(5);
    EXPECT_EQ(calls, std::vector<std::string>{"A ready"}) << "held back at its ready point";
    // The second phase lets the held scene go on, and its callback now finds the scene loaded.
    l.loader->StartRoutine(l.loader->ActivateScene("A", note("A")));
    l.w.Frames(2);
    EXPECT_EQ(calls.back(), "A active");

    calls.clear();
    // Runs both phases in one routine, so the single entry must come from after activation.
    l.loader->LoadingEvent("B", note("B"));
    l.w.Frames(5);
    EXPECT_EQ(calls, std::vector<std::string>{"B active"}) << "nothing at the ready point";
}

TEST(SceneLaunchSystem, UnloadingCallsBackOnceTheSceneIsGoneAndNotAtAllWhenItWasNotLoaded) {
    LoaderWorld l(false);
    int notLoaded = 0, gone = 0;
    // A has not been loaded yet, so the routine has nothing to wait for and ends within this call.
    l.loader->UnloadingEvent("A", [&] { ++notLoaded; });
    EXPECT_FALSE(l.loader->IsRoutineRunning("Unloading")) << "ended at once";
    ASSERT_TRUE(l.w.engine->scenes().LoadNow("A"));
    l.loader->UnloadingEvent("A", [&] {
        ++gone;
        EXPECT_FALSE(l.Loaded("A"));
    });
    l.w.Frames(3);
    EXPECT_EQ(notLoaded, 0);
    EXPECT_EQ(gone, 1);
}

TEST(SceneLaunchSystem, AnUnknownSceneIsLoggedAndEndsTheTransitionWithoutItsCallbackOrTheScenesAfterIt) {
    LoaderWorld l(true);
    int calls = 0;
    // The unknown name comes first, so A staying unloaded shows that the rest of the list was
    // dropped.
    l.loader->TransitionsEvent({}, {"Nowhere", "A"}, [&] { ++calls; });
    l.loader->LoadingEvent("Nowhere", [&] { ++calls; });
    // Long enough for the cover to fade in and out again, a quarter second each way.
    l.w.Seconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(l.Loaded("A"));
    EXPECT_FALSE(l.loader->IsRoutineRunning("Transitions"));
    EXPECT_FALSE(l.loader->IsRoutineRunning("Loading"));
    EXPECT_FALSE(l.cover->activeSelf()) << "nothing is left covered";
    EXPECT_FALSE(l.animation->activeSelf());
    int named = 0;
    for (const auto& e : l.w.engine->trace.Events("log"))
        named += e["level"] == "error" && e["text"].get<std::string>().find("Nowhere") != std::string::npos;
    // One error from the transition and one from the single load, each naming the scene.
    EXPECT_EQ(named, 2);
}
