/*
 * Runs coroutines on a component and checks when their steps happen. StartRoutine runs a routine
 * at once up to its first wait, and later frames resume it when the wait, tween or inner routine
 * it awaits has finished. Reached steps are appended to the recorder's list, so a test compares
 * that list after a set number of frames. Stopping a routine by name or deactivating its object
 * keeps the remaining steps from being recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Records the steps its routines reach.
class RoutineRecorder : public ComponentOf<RoutineRecorder> {
public:
    std::vector<std::string> steps;

    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine Waits(std::string name, float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{seconds};
            steps.push_back(name + std::to_string(i));
        }
    }
    // Calls a method that stops this very routine, then goes on with its step.
    Routine StopsItself() {
        steps.push_back("before");
        TimeOut();
        steps.push_back("same step");
        co_await NextFrame{};
        steps.push_back("never");
    }
    // The name must match the one given to StartRoutine, or the routine would not stop itself.
    void TimeOut() { StopRoutine("Self"); }

    Routine Inner() {
        co_await NextFrame{};
        steps.push_back("inner");
    }
    Routine Outer() {
        steps.push_back("outer start");
        co_await Inner();
        steps.push_back("outer end");
    }
    // Writes the frame number into the step, so a test can tell exactly which frame resumed it.
    Routine AwaitTween(TweenHandle t) {
        co_await t;
        steps.push_back("tween done at " + std::to_string(Time::frameCount()));
    }
};

RoutineRecorder& MakeRecorder(HeadlessWorld& w) {
    return w.world().CreateObject("recorder").AddComponent<RoutineRecorder>();
}

}  // namespace

TEST(Routine, StoppingItselfFinishesTheStepAndNeverResumes) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    r.StartRoutine(r.StopsItself(), "Self");
    w.Frames(5);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"before", "same step"}));
    EXPECT_FALSE(r.IsRoutineRunning("Self"));
}

TEST(Routine, StopByNameStopsOnlyThatName) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    r.StartRoutine(r.Waits("a", 0.1f, 3), "A");
    r.StartRoutine(r.Waits("b", 0.1f, 3), "B");
    // Two routines share the name "A", and one StopRoutine call ends both. Neither has finished
    // its first wait, so neither leaves a step.
    r.StartRoutine(r.Waits("a2", 0.1f, 3), "A");
    r.StopRoutine("A");
    w.Seconds(1);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"b0", "b1", "b2"}));
}

TEST(Routine, ScaledWaitsFreezeAtTimeScaleZeroWhileUnscaledTweensFinish) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    r.StartRoutine(r.Waits("w", 0.5f, 1));
    // At scale zero the scaled wait makes no progress however many frames run, while the unscaled
    // tween still completes its 0.3 s.
    Time::SetTimeScale(0);
    float value = 0;
    bool done = false;
    Tweens::Float(r, 0, 1, 0.3f, [&](float v) { value = v; }).SetUpdate(UpdateMode::Unscaled).OnComplete([&] {
        done = true;
    });
    w.Seconds(2);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(r.steps.empty());
    Time::SetTimeScale(1);
    w.Seconds(0.5);
    // One spare frame, in case the wait ends just after the half second because of rounding.
    w.Frames(1);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"w0"}));
}

TEST(Routine, WaitShorterThanAFrameLastsUntilTheNextFrame) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    w.Frames(1);
    // Two tiny waits still need two frames: the second does not end in the frame that finished the
    // first, so one frame adds one step.
    r.StartRoutine(r.Waits("x", 0.0001f, 2));
    EXPECT_TRUE(r.steps.empty());
    w.Frames(1);
    EXPECT_EQ(r.steps.size(), 1u);
    w.Frames(1);
    EXPECT_EQ(r.steps.size(), 2u);
}

TEST(Routine, AwaitedRoutineRunsToItsEndFirst) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"outer start"}));
    // Inner resumes from its NextFrame and ends, and only then does Outer go on to its last step.
    w.Frames(2);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"outer start", "inner", "outer end"}));
}

TEST(Routine, ResumesInTheFrameItsTweenCompletes) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    w.Frames(1);
    const auto start = Time::frameCount();
    float v = 0;
    r.StartRoutine(r.AwaitTween(Tweens::Float(r, 0, 1, 0.5f, [&](float x) { v = x; })));
    // Ten frames more than needed, so a late completion would show up as a wrong frame number.
    w.Frames(40);
    // 0.5 s at 1/60 s a frame completes 30 frames after the tween was made.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"tween done at " + std::to_string(start + 30)}));
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutines) {
    HeadlessWorld w;
    RoutineRecorder& r = MakeRecorder(w);
    r.StartRoutine(r.Waits("w", 0.1f, 5), "W");
    // The waits end at about 0.1 s and 0.2 s, so at 0.15 s just w0 has been recorded. Reactivating
    // the object does not bring the routine back.
    w.Seconds(0.15);
    r.gameObject().SetActive(false);
    w.Seconds(1);
    r.gameObject().SetActive(true);
    w.Seconds(1);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"w0"}));
}
