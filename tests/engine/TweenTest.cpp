/*
 * Plays tweens in a headless world at 60 frames a second and checks where their targets stand and
 * when their callbacks run. A test starts tweens on a transform or a component, steps the world
 * with Frames or Seconds, then reads the transform, the handle or what a callback noted. Mover and
 * Restarter are components that start or restart a tween from inside a frame, which shows whether
 * the place in the frame shifts its timing.
 */
#include <gtest/gtest.h>

#include "engine/input/PointerEventData.h"
#include "engine/object/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
// Plain numbers and sequences belong to the engine of a component.
struct TweenOwner : ComponentOf<TweenOwner> {};
}  // namespace

namespace {
// Turns frame counts into seconds for the expected values; 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(Tween, LaterOfTwoTweensOnOneValueWins) {
    HeadlessWorld w;
    Transform& t = w.world().CreateObject("t").transform();
    Tweens::LocalMove(t, {10, 0, 0}, 1);
    Tweens::LocalMove(t, {-10, 0, 0}, 1);
    // Runs past the 1 s end of both tweens, so the check sees the settled value and not a moment
    // in between.
    w.Seconds(1.2);
    EXPECT_FLOAT_EQ(t.localPosition.x, -10);
}

TEST(Tween, EndlessYoyoGoesBackAndForth) {
    HeadlessWorld w;
    Transform& t = w.world().CreateObject("t").transform();
    Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    struct Sample {
        int frames;
        float x;
    };
    // Frame counts are cumulative: 15 frames = 0.25 s (halfway out), 30 = at the end, 45 = halfway back...
    for (Sample s :
         {Sample{15, 0.5f}, Sample{15, 1.0f}, Sample{15, 0.5f}, Sample{15, 0.0f}, Sample{300, 0.0f}}) {
        // One round trip takes 60 frames, so the last sample, 300 frames on, is five more trips
        // and must be back at 0 without drift.
        w.Frames(s.frames);
        EXPECT_NEAR(t.localPosition.x, s.x, 1e-4);
    }
}

TEST(Tween, DelayThenEasedValuesAtKnownTimes) {
    struct Case {
        Ease ease;
        int frames;  // after the tween was made; the delay is 0.5 s = 30 frames
        float expected;
    };
    // Progress is (frames - 30) / 30: frame 54 is 24 / 30 = 0.8, and frame 59 is 29 / 30, written
    // as 29 * kFrame * 2. At half way InExpo gives 2^-5 = 0.03125.
    for (Case c :
         {Case{Ease::OutBack, 30, 0.0f}, Case{Ease::OutBack, 45, Evaluate(Ease::OutBack, 0.5f)},
          Case{Ease::OutBack, 54, Evaluate(Ease::OutBack, 0.8f)}, Case{Ease::OutBack, 60, 1.0f},
          Case{Ease::InExpo, 45, 0.03125f}, Case{Ease::InExpo, 59, Evaluate(Ease::InExpo, 29 * kFrame * 2)},
          Case{Ease::InExpo, 60, 1.0f}}) {
        HeadlessWorld w;
        Transform& t = w.world().CreateObject("t").transform();
        Tweens::Scale(t, {2, 2, 2}, 0.5f).SetDelay(0.5f).SetEase(c.ease);
        // Going from 1 to 2 makes the eased value simply the scale less 1, which is what the check
        // below compares.
        t.localScale = {1, 1, 1};
        w.Frames(c.frames);
        EXPECT_NEAR(t.localScale.x, 1 + c.expected, 1e-3) << static_cast<int>(c.ease) << " at " << c.frames;
    }
    // The overshoot is real: OutBack passes its target before settling.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Tween, RemovingTheTargetKillsItsTweensWithoutCompletingThem) {
    HeadlessWorld w;
    GameObject& go = w.world().CreateObject("doomed");
    Ref<Transform> ref(go.transform());
    bool completed = false;
    TweenHandle h = Tweens::LocalMove(go.transform(), {5, 0, 0}, 0.2f).OnComplete([&] { completed = true; });
    w.Frames(3);
    // Counted just before Destroy, and compared with no frame in between: the object must leave
    // the count at once, not at the next step.
    const std::size_t before = w.world().LiveCount();
    w.world().Destroy(go);
    EXPECT_FALSE(ref) << "a Ref reads as gone at once";
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(w.world().LiveCount(), before - 1);
    // Well past the 0.2 s the move would have taken, so a tween that had lived on would have set
    // the flag by now.
    w.Seconds(1);
    EXPECT_FALSE(completed);
}

namespace {
enum class StartedIn { Start, Update, Routine, PointerDown, BetweenFrames };

// Starts a 0.2 s move from one place of the frame and, when it ends, a chained 0.1 s one;
// notes the game time of each start and end.
class Mover : public ComponentOf<Mover> {
public:
    explicit Mover(StartedIn place) : where(place) {}
    StartedIn where;
    // In seconds of game time; -1 means the moment has not come yet, which Begin and the test's
    // ASSERT_GE both rely on.
    double started = -1, ended = -1, chainEnded = -1;

    void Begin() {
        // Update calls this every frame; without the guard each call would start another move and
        // overwrite the noted start.
        if (started >= 0) return;
        started = Time::time();
        Tweens::LocalMove(transform(), {1, 0, 0}, 0.2f).OnComplete([this] {
            ended = Time::time();
            // Started inside the first move's completion callback, so any time lost or gained at
            // the hand-over shows up in chainEnded - ended.
            Tweens::LocalMove(transform(), {2, 0, 0}, 0.1f).OnComplete([this] { chainEnded = Time::time(); });
        });
    }
    Routine Later() {
        // Waits about three frames, so that Begin is called when the routine resumes and not from
        // within Start.
        co_await WaitSeconds{0.05f};
        Begin();
    }
    void Start() override {
        if (where == StartedIn::Start) Begin();
        if (where == StartedIn::Routine) StartRoutine(Later());
    }
    void Update() override {
        if (where == StartedIn::Update) Begin();
    }
    unsigned PointerEvents() const override { return kPointerDown; }
    void OnPointerDown(const PointerEventData&) override { Begin(); }
};

// Restarts a tween from its own Start; the handle must be set before the frame that runs Start.
struct Restarter : ComponentOf<Restarter> {
    TweenHandle tween;
    void Start() override { tween.Restart(); }
};
}  // namespace

TEST(Tween, ATweenStartedAnywhereInAFrameEndsItsDurationLaterAndSoDoesItsChain) {
    for (StartedIn where : {StartedIn::Start, StartedIn::Update, StartedIn::Routine, StartedIn::PointerDown,
                            StartedIn::BetweenFrames}) {
        SCOPED_TRACE(static_cast<int>(where));
        HeadlessWorld w;
        GameObject& canvas = w.world().CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& target = w.world().CreateObject("target", &canvas.transform());
        // Gives the pointer case an area to hit: the press at (207, 448) has to land on this image
        // to reach the Mover.
        target.AddComponent<Image>().size = {400, 400};
        Mover& mover = target.AddComponent<Mover>(where);
        w.Frames(3);
        if (where == StartedIn::PointerDown) w.backend->QueuePointer({PointerInput::Kind::Down, {207, 448}});
        if (where == StartedIn::BetweenFrames) mover.Begin();
        // The longest case needs 0.05 s of waiting and 0.2 + 0.1 s of moves, 0.35 s in all, so 0.5
        // s covers every start.
        w.Seconds(0.5);
        ASSERT_GE(mover.started, 0);
        // A frame lasts about 0.0167 s, so this tolerance fails a tween that ends even one frame
        // early or late.
        EXPECT_NEAR(mover.ended - mover.started, 0.2, 1e-6);
        EXPECT_NEAR(mover.chainEnded - mover.ended, 0.1, 1e-6);
        EXPECT_FLOAT_EQ(target.transform().localPosition.x, 2);
    }
}

TEST(Tween, ARestartedTweenPlaysItsWholeLengthFromTheRestart) {
    HeadlessWorld w;
    Transform& t = w.world().CreateObject("t").transform();
    // Kept alive with auto-kill off, and linear so that x is simply the time played divided by 0.5
    // s.
    TweenHandle h = Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    w.Frames(6);
    w.world().CreateObject("r").AddComponent<Restarter>().tween = h;
    w.Frames(1);  // restarted in this frame's start step: still at its start
    EXPECT_FLOAT_EQ(t.localPosition.x, 0);
    // 15 frames are 0.25 s, half the length. Had the restart frame counted as well, x would be 16
    // / 30, about 0.533.
    w.Frames(15);
    EXPECT_NEAR(t.localPosition.x, 0.5f, 1e-5);
}

TEST(Tween, KillWithCompleteJumpsToTheEnd) {
    HeadlessWorld w;
    Transform& t = w.world().CreateObject("t").transform();
    int completions = 0;
    Tweens::LocalMove(t, {3, 0, 0}, 1).OnComplete([&] { ++completions; });
    w.Frames(2);
    // The jump happens within the call: the position is checked before another frame runs.
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_FLOAT_EQ(t.localPosition.x, 3);
    // Longer than the tween's whole second, so a killed tween that still ran would complete a
    // second time.
    w.Seconds(2);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, UnscaledTweenRunsWhileTimeIsStopped) {
    HeadlessWorld w;
    Transform& scaled = w.world().CreateObject("a").transform();
    Transform& unscaled = w.world().CreateObject("b").transform();
    Tweens::LocalMove(scaled, {1, 0, 0}, 0.3f);
    Tweens::LocalMove(unscaled, {1, 0, 0}, 0.3f).SetUpdate(UpdateMode::Unscaled);
    Time::SetTimeScale(0);
    // Frames go on while game time stands still; 0.5 s is enough for the unscaled 0.3 s move to
    // finish.
    w.Seconds(0.5);
    EXPECT_FLOAT_EQ(scaled.localPosition.x, 0);
    EXPECT_FLOAT_EQ(unscaled.localPosition.x, 1);
}

TEST(Tween, SequenceThatSurvivesCompletionCallsBackOnce) {
    HeadlessWorld w;
    const Component& owner = w.world().CreateObject("owner").AddComponent<TweenOwner>();
    int last = -1, completions = 0;
    TweenHandle seq = Tweens::NewSequence(owner).SetAutoKill(false).OnComplete([&] { ++completions; });
    // The cast cuts off fractions, so last is 250 only if the final call passes the full end
    // value; 249.9 would give 249.
    Tweens::Append(seq, Tweens::Float(owner, 0, 250, 1, [&](float v) { last = static_cast<int>(v); }));
    w.Seconds(1.5);
    EXPECT_EQ(last, 250);
    EXPECT_EQ(completions, 1);
    // With auto-kill off the handle stays active after the end, so finished and gone are two
    // separate states.
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());
}

TEST(Tween, ShakeReturnsToItsStartAndStaysWithinStrength) {
    HeadlessWorld w;
    Transform& t = w.world().CreateObject("cam").transform();
    // A start away from zero tells a return to the start from a return to the origin.
    t.localPosition = {1, 2, -10};
    ShakeOptions o;
    o.duration = 0.5f;
    o.strength = 0.3f;
    o.vibrato = 20;
    Tweens::ShakePosition(t, o);
    float furthest = 0;
    // 40 frames outlast the 30 of the shake, so the last ones check that it stays at rest.
    for (int i = 0; i < 40; ++i) {
        w.Frames(1);
        const Vec3 d = t.localPosition - Vec3{1, 2, -10};
        furthest = std::max(furthest, std::sqrt(d.x * d.x + d.y * d.y));
        EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), 0.3f + 1e-4f);
        EXPECT_FLOAT_EQ(t.localPosition.z, -10);
    }
    // Without a lower bound, a shake that never moved would pass every check in the loop.
    EXPECT_GT(furthest, 0.1f);
    EXPECT_EQ(t.localPosition, (Vec3{1, 2, -10}));
}
