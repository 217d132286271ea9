/*
 * Runs animators in a headless world and checks what they do frame by frame: events, triggers,
 * transitions, freezing, keyed values and restarts. Each test builds its clips and controller,
 * gives them to AnimScene's character, steps the world, then reads the state, the transform or
 * sprite, and the journal of events received. Frame counts stand in for time: after the scene's
 * first frame, 30 frames at normal time scale are half a second. An animator's first frame already
 * moves its clip on by 1/60 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/object/Ref.h"
#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
using EventLines = std::vector<std::string>;

// Writes "function:argument" for each animation event its object receives, then runs `then`.
class EventLog : public ComponentOf<EventLog> {
public:
    explicit EventLog(EventLines* journal) : log(journal) {}
    // Not owned: the journal must outlive the component, which is why the tests declare it before
    // the scene.
    EventLines* log;
    // Optional, and called last, after the line is written, so an event whose handler removes the
    // object is still in the journal.
    std::function<void(std::string_view)> then;
    void OnAnimationEvent(std::string_view function, std::string_view argument) override {
        log->push_back(std::string(function) + ":" + std::string(argument));
        if (then) then(function);
    }
};

// A headless world past its first frame (which has no delta), so that each later frame
// moves scaled time by exactly 1/60 s.
struct AnimScene {
    AnimScene() { w.Frames(1); }

    // Builds an object that carries the event log and the animator, with a child holding the
    // sprite. Clip tracks reach the child by the path "Body" and the object itself by the empty
    // path.
    Animator& Character(std::shared_ptr<const AnimatorController> controller, EventLines* log) {
        GameObject& go = w.world().CreateObject("char");
        body = &w.world().CreateObject("Body", &go.transform()).AddComponent<SpriteRenderer>();
        go.AddComponent<EventLog>(log);
        Animator& animator = go.AddComponent<Animator>();
        // Set after the component exists, as scenes do: it starts on the next frame.
        animator.controller = std::move(controller);
        return animator;
    }

    HeadlessWorld w;
    // Null until Character is called, then the sprite of the latest character. The world owns it.
    SpriteRenderer* body = nullptr;
};

// The single state takes the clip's name and is the one the animator starts in.
std::shared_ptr<const AnimatorController> OneState(std::shared_ptr<const AnimationClip> clip) {
    return ControllerBuilder().State(clip->name, clip).Build();
}
}  // namespace

TEST(Animator, EventsAtTheClipEndAndStartAreRaisedOncePerPass) {
    struct Case {
        bool loop;
        int frames;
        EventLines expected;
    };
    const std::string start = "OnShow:s", end = "OnComplete:Succ_Drink";
    // The clip lasts 30 frames, so 29 stop just short of its end and 31 just past it. Looping for
    // 75 frames is 1.25 s: two full passes and the start of a third, whose end at 1.5 s is not
    // reached.
    for (const Case& c : {Case{false, 29, {start}}, Case{false, 31, {start, end}},
                          // Held on its last frame: the end event is not raised again.
                          Case{false, 180, {start, end}},
                          // Looping: once per loop, at 0, 0.5 and 1.0 s for the start.
                          Case{true, 75, {start, end, start, end, start}}}) {
        EventLines log;
        AnimScene s;
        // The end event is added before the start event, so the expected order follows from their
        // times and not from the order of adding.
        auto clip = ClipBuilder("Succ_Drink", 0.5f, c.loop)
                        .Event(0.5f, "OnComplete", "Succ_Drink")
                        .Event(0, "OnShow", "s")
                        .Build();
        s.Character(OneState(clip), &log);
        s.w.Frames(c.frames);
        EXPECT_EQ(log, c.expected) << (c.loop ? "looping, " : "once, ") << c.frames << " frames";
    }
}

TEST(Animator, TriggerStaysSetUntilATransitionUsesIt) {
    EventLines log;
    AnimScene s;
    auto controller = ControllerBuilder()
                          .State("Idle", ClipBuilder("Idle", 1, true).Build())
                          .State("Drink", ClipBuilder("Drink", 0.5f).Build())
                          .State("Fail", ClipBuilder("Fail", 0.5f).Build())
                          .Transition("Idle", "Drink", "Drink")
                          .Transition("Drink", "Fail", "Fail")
                          .Transition("Drink", "", "Idle")
                          .Build();
    Animator& a = s.Character(controller, &log);
    s.w.Frames(1);
    EXPECT_EQ(a.currentState(), "Idle");

    a.SetTrigger("Fail");  // nothing leaves Idle on it
    // 90 frames are 1.5 s, longer than one pass of the looping Idle clip, so neither time nor a
    // wrap clears the trigger.
    s.w.Frames(90);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("Fail"));

    a.SetTrigger("Drink");
    s.w.Frames(1);
    EXPECT_EQ(a.currentState(), "Drink");
    EXPECT_FALSE(a.IsTriggerSet("Drink"));
    EXPECT_TRUE(a.IsTriggerSet("Fail"));
    // Only one transition is taken per frame here: the previous frame went from Idle to Drink, and
    // this one uses the waiting Fail long before Drink's clip could end.
    s.w.Frames(1);
    EXPECT_EQ(a.currentState(), "Fail") << "the old trigger is used as soon as a transition takes it";
    EXPECT_FALSE(a.IsTriggerSet("Fail"));

    // Triggers are traced when they are set, in that order. Using them up adds no events, hence
    // two and not four.
    const auto traced = s.w.engine->trace.Events("trigger");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["object"], "char");
    EXPECT_EQ(traced[0]["name"], "Fail");
    EXPECT_EQ(traced[1]["name"], "Drink");
}

TEST(Animator, NonLoopingClipTakesItsExitTransitionAtItsEnd) {
    EventLines log;
    AnimScene s;
    // A transition with an empty trigger name is the exit taken when the clip ends.
    auto controller = ControllerBuilder()
                          .State("Idle", ClipBuilder("Idle", 1, true).Event(0, "Idle").Build())
                          .State("Drink", ClipBuilder("Drink", 0.5f).Event(0.5f, "Drunk").Build())
                          .Transition("Drink", "", "Idle")
                          .Build();
    Animator& a = s.Character(controller, &log);
    // Played before the first frame, Drink replaces the default Idle before that raises anything.
    // Otherwise "Idle:" would head the journal.
    a.Play("Drink");
    s.w.Frames(29);
    EXPECT_EQ(a.currentState(), "Drink");
    s.w.Frames(2);
    EXPECT_EQ(a.currentState(), "Idle");
    // Gives Idle a frame of its own, so that its event at time 0 has been raised when the journal
    // is read.
    s.w.Frames(1);
    EXPECT_EQ(log, (EventLines{"Drunk:", "Idle:"}));
}

TEST(Animator, FrozenWhileTimeScaleIsZeroDisabledOrAtSpeedZero) {
    struct Case {
        const char* how;
        std::function<void(Animator&, bool)> freeze;
        bool resumes;  // re-enabling restarts the default state instead
    };
    for (const Case& c :
         {Case{"time scale", [](Animator&, bool on) { Time::SetTimeScale(on ? 0.0f : 1.0f); }, true},
          Case{"disabled", [](Animator&a, bool on) { a.SetEnabled(!on); }, false},
          Case{"speed", [](Animator&a, bool on) { a.speed = on ? 0.0f : 1.0f; }, true}}) {
        EventLines log;
        AnimScene s;
        auto clip = ClipBuilder("Walk", 1)
                        .Position("", 0, {0, 0, 0})
                        .Position("", 1, {10, 0, 0})
                        .Event(1, "OnComplete")
                        .Build();
        Animator& a = s.Character(OneState(clip), &log);
        Transform& t = a.transform();
        // Half of the one-second clip, so x is halfway from 0 to 10.
        s.w.Frames(30);
        EXPECT_NEAR(t.localPosition.x, 5, 1e-3) << c.how;

        c.freeze(a, true);
        // One frame passes before the values are noted, so the comparison starts once the freeze
        // is in force. The 120 frames after it are twice the clip's length, and would show any
        // movement or end event that slipped through.
        s.w.Frames(1);
        const float held = t.localPosition.x;
        const float heldTime = a.normalizedTime();
        s.w.Frames(120);
        EXPECT_EQ(t.localPosition.x, held) << c.how;
        EXPECT_EQ(a.normalizedTime(), heldTime) << c.how;
        EXPECT_TRUE(log.empty()) << c.how;

        if (!c.resumes) continue;
        // For the time scale case this also sets the static scale back to 1 before the next case
        // runs.
        c.freeze(a, false);
        // With the 30 frames before the freeze this passes the clip's 60, so x stops at its last
        // key and the end event is raised once.
        s.w.Frames(40);
        EXPECT_FLOAT_EQ(t.localPosition.x, 10) << c.how;
        EXPECT_EQ(log, (EventLines{"OnComplete:"})) << c.how;
    }
}

TEST(Animator, SpriteKeysSwitchAtTheirFramesAndColourInterpolates) {
    EventLines log;
    AnimScene s;
    const AssetId idle = Assets::Id("sprites/game/char1_idle.svg");
    const AssetId drink = Assets::Id("sprites/game/char1_drink.svg");
    const AssetId fail = Assets::Id("sprites/game/char1_fail_garbage.svg");
    // Sprites switch in steps: 0.105 s is 6.3 frames, so frame 7 is the first to show the second
    // picture, and 0.31 s is 18.6 frames, so frame 19 is the first with the third.
    auto clip = ClipBuilder("Succ_Drink", 0.5f)
                    .Sprite("Body", 0.31f, fail)  // keys in any order
                    .Sprite("Body", 0, idle)
                    .Sprite("Body", 0.105f, drink)
                    .Color("Body", 0, Color::White())
                    .Color("Body", 0.5f, {1, 1, 1, 0})
                    .Build();
    s.Character(OneState(clip), &log);
    struct Sample {
        int frame;  // since the animator started, 1/60 s each
        AssetId sprite;
    };
    int at = 0;
    for (Sample sample : {Sample{1, idle}, Sample{6, idle}, Sample{7, drink}, Sample{18, drink},
                          Sample{19, fail}, Sample{60, fail}}) {
        // The samples are counted from the start, so only the difference to the last one is
        // stepped: 1, 5, 1, 11, 1 and 41 frames.
        s.w.Frames(sample.frame - at);
        at = sample.frame;
        EXPECT_EQ(s.body->sprite, sample.sprite) << "frame " << at;
        // Past the clip's end the last key holds, so time is capped at 0.5 s. At frame 6 it is 0.1
        // s and the opacity 0.8, while at frame 60 it is 0.
        const float t = std::min(static_cast<float>(at) / 60.0f, 0.5f);
        EXPECT_NEAR(s.body->color.a, 1 - t / 0.5f, 1e-4) << "frame " << at;
        EXPECT_EQ(s.body->color.r, 1);
    }
}

TEST(Animator, ReactivatingTheObjectRestartsTheDefaultState) {
    EventLines log;
    AnimScene s;
    // Hide's transition has an empty source state, and is taken from Show without naming it.
    auto controller = ControllerBuilder()
                          .State("Show", ClipBuilder("Show", 0.5f)
                                             .Scale("", 0, {0, 0, 0})
                                             .Scale("", 0.5f, {1, 1, 1})
                                             .Event(0, "OnShow")
                                             .Build())
                          .State("Hide", ClipBuilder("Hide", 0.5f).Scale("", 0, {1, 1, 1}).Build())
                          .Transition("", "Hide", "Hide")
                          .Build();
    Animator& a = s.Character(controller, &log);
    Transform& t = a.transform();
    s.w.Frames(60);
    a.SetTrigger("Hide");
    s.w.Frames(10);
    EXPECT_EQ(a.currentState(), "Hide");

    t.gameObject().SetActive(false);
    s.w.Frames(5);
    t.gameObject().SetActive(true);
    // Read before any further frame, so the restart must be done by the time the object is active
    // again, and Hide must not be resumed.
    EXPECT_EQ(a.currentState(), "Show");
    EXPECT_EQ(a.normalizedTime(), 0);
    s.w.Frames(1);
    // 1/60 s of a 0.5 s climb from 0 to 1 gives 1/30, whereas Hide would have left the scale at 1.
    EXPECT_NEAR(t.localScale.x, 1.0f / 30.0f, 1e-4) << "one frame into the on-show animation";
    EXPECT_EQ(log, (EventLines{"OnShow:", "OnShow:"}));
}

TEST(Animator, EventHandlersMaySetTriggersAndRemoveTheObject) {
    EventLines log;
    AnimScene s;
    auto controller = ControllerBuilder()
                          .State("Toss", ClipBuilder("Toss", 0.5f)
                                             .Event(0.2f, "OnToss")
                                             .Event(0.3f, "Remove")
                                             .Event(0.3f, "AfterRemove")
                                             .Build())
                          .State("Gone", ClipBuilder("Gone", 1).Build())
                          .Transition("Toss", "Next", "Gone")
                          .Build();
    Animator& a = s.Character(controller, &log);
    // The reference turns false once the object is destroyed. The plain references to the animator
    // and the log must not be used after that.
    Ref<GameObject> character(a.gameObject());
    auto* events = character->GetComponent<EventLog>();
    int tosses = 0;
    events->then = [&](std::string_view function) {
        // Only the first toss sets the trigger, so the second pass stays in Toss long enough to
        // reach the events at 0.3 s.
        if (function == "OnToss" && ++tosses == 1) a.SetTrigger("Next");
        if (function == "Remove") s.w.world().Destroy(*character);
    };
    // OnToss falls at frame 12 and Remove at frame 18, so by frame 15 the state has changed and
    // the first pass never gets to Remove.
    s.w.Frames(15);
    EXPECT_EQ(a.currentState(), "Gone") << "the trigger set by a handler moves on the next frame";
    a.Play("Toss");
    s.w.Frames(60);
    EXPECT_FALSE(character);
    // AfterRemove shares its time with Remove but comes after it, and is no longer delivered once
    // the handler has destroyed the object.
    EXPECT_EQ(log, (EventLines{"OnToss:", "OnToss:", "Remove:"}));
}
