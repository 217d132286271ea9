#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
using StepLog = std::vector<std::string>;

// An object removed in an update: it reads as gone at once, its memory goes at the frame's end.
class Victim : public ComponentOf<Victim> {
public:
    explicit Victim(StepLog* journal) : log(journal) {}
    ~Victim() override { log->push_back("freed"); }
    void OnDestroy() override { log->push_back("destroy"); }
    StepLog* log;
};

// Writes each callback the frame gives it into one journal.
class Stepper : public ComponentOf<Stepper> {
public:
    explicit Stepper(StepLog* journal) : log(journal) {}
    StepLog* log;
    Ref<GameObject> victim;

    void Start() override {
        log->push_back("start");
        StartRoutine(EveryFrame());
        Tweens::Float(*this, 0, 1, 10, [](float) {}).OnUpdate([this] { log->push_back("scaled tween"); });
        Tweens::Float(*this, 0, 1, 10, [](float) {}).SetUpdate(UpdateMode::Unscaled).OnUpdate([this] {
            log->push_back("unscaled tween");
        });
    }
    void Update() override {
        log->push_back("update");
        if (victim) gameObject().world().Destroy(*victim);
    }
    void OnAnimationEvent(std::string_view function, std::string_view) override {
        log->push_back(std::string(function));
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            log->push_back("routine");
        }
    }
};
}  // namespace

// The frame's documented order: platform events, start callbacks, per-frame updates, routines,
// tweens (scaled, then unscaled), animators with their events, deferred removals, render.
TEST(FrameOrder, EachStepRunsWhereTheFrameOrderPutsIt) {
    HeadlessWorld w;
    StepLog log;
    w.engine->onEvents.push_back([&](PlatformEvents&) { log.push_back("events"); });
    w.engine->onFramePresented.push_back([&] { log.push_back("presented"); });
    w.Frames(1);

    GameObject& actor = w.world().CreateObject("actor");
    Stepper& stepper = actor.AddComponent<Stepper>(&log);
    // Its event falls in the second frame after it starts, when routines and tweens run too.
    actor.AddComponent<Animator>().controller =
        ControllerBuilder()
            .State("Loop", ClipBuilder("Loop", 1, true).Event(0.025f, "anim event", "").Build())
            .Build();
    GameObject& victim = w.world().CreateObject("victim");
    victim.AddComponent<Victim>(&log);

    log.clear();
    w.Frames(1);
    EXPECT_EQ(log, (StepLog{"events", "start", "update", "presented"})) << "the frame that starts the actor";

    stepper.victim = victim;
    log.clear();
    w.Frames(1);
    EXPECT_EQ(log, (StepLog{"events", "update", "destroy", "routine", "scaled tween", "unscaled tween",
                            "anim event", "freed", "presented"}))
        << "the next frame";
}
