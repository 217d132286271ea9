// The run: pace, drops, judgement, money, time-out and the end-of-run report.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "tests/game/RunFixture.h"

using namespace game_test;
using ObjType = ObjectComponent::ObjType;
using DirectionType = ObjectComponent::DirectionType;

namespace {

// The right direction for an object, as CheckAns judges it.
DirectionType RightFor(ObjType type) {
    // CheckAns also accepts Right for garbage, as the judgement cases below show; Left stands for
    // both here, since the callers need just one right answer.
    return type == ObjType::Drink ? DirectionType::Up : DirectionType::Left;
}

}  // namespace

// Drives the game manager directly and runs no frames inside the loops: StartGame draws a drop
// time, DropSec reads it, and a right CheckAns lets the run go on. With 40 seeds of 52 drops that
// makes 2080 draws, sorted into bands by the object's number in its run.
TEST(Run, PaceFollowsTheBandsOfTheTableOverManySeeds) {
    RunFixture f;
    struct Band {
        const char* name;
        // Takes the object's number within its run, counted from 1. Bands may overlap, so the loop
        // below tries them all instead of stopping at the first match.
        std::function<bool(int)> holds;
        // Limits in seconds, both inclusive; equal limits mean a fixed pace with no draw to
        // spread.
        float lo, hi;
    };
    // The last digit outranks the 40+ rule: object 45 belongs to 0.6-1.2 and 47 to 0.3-0.5, while
    // 44 gets 0.4-0.8. The 39th and 41st are also listed alone, to pin the pace on both sides of
    // the change at 40; pooled with their neighbours, one wrong number could hide in a wider band.
    const std::vector<Band> bands{
        {"1-3", [](int n) { return n <= 3; }, 2.0f, 2.5f},
        {"4-5", [](int n) { return n == 4 || n == 5; }, 1.5f, 2.0f},
        {"6", [](int n) { return n == 6; }, 1.4f, 1.4f},
        {"7", [](int n) { return n == 7; }, 1.3f, 1.3f},
        {"8", [](int n) { return n == 8; }, 1.2f, 1.2f},
        {"9", [](int n) { return n == 9; }, 1.1f, 1.1f},
        {"10", [](int n) { return n == 10; }, 1.0f, 1.0f},
        {"x7 above 10", [](int n) { return n > 10 && n % 10 == 7; }, 0.3f, 0.5f},
        {"x6 above 10", [](int n) { return n > 10 && n % 10 == 6; }, 0.5f, 1.0f},
        {"x5 above 10", [](int n) { return n > 10 && n % 10 == 5; }, 0.6f, 1.2f},
        {"others 11-39", [](int n) { return n > 10 && n < 40 && n % 10 != 5 && n % 10 != 6 && n % 10 != 7; },
         0.6f, 1.2f},
        {"others 40+", [](int n) { return n >= 40 && n % 10 != 5 && n % 10 != 6 && n % 10 != 7; }, 0.4f,
         0.8f},
        {"39th", [](int n) { return n == 39; }, 0.6f, 1.2f},
        {"41st", [](int n) { return n == 41; }, 0.4f, 0.8f},
    };
    std::map<std::string, std::vector<float>> drawn;
    for (int seed = 1; seed <= 40; ++seed) {
        // A known seed for each run makes a failure repeatable.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        f.gm->Init(0);  // every run starts again from the slow pace
        // Going to 52 gives the last-digit bands four numbers each, such as 17, 27, 37 and 47, and
        // takes the run well past 40.
        for (int n = 1; n <= 52; ++n) {
            f.gm->StartGame();
            ObjectComponent* object = f.Current();
            ASSERT_NE(object, nullptr);
            for (const Band& band : bands)
                if (band.holds(n)) drawn[band.name].push_back(f.gm->DropSec());
            f.gm->CheckAns(object->objType, RightFor(object->objType));
            // No frame runs here, so the answered object gets no time to leave by itself; it is
            // removed by hand before the next StartGame.
            f.w.world().Destroy(object->gameObject());
        }
    }
    for (const Band& band : bands) {
        const auto& values = drawn[band.name];
        // Must stop the test when a band is empty: minmax_element would then return end iterators,
        // and reading them below is undefined.
        ASSERT_FALSE(values.empty()) << band.name;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        EXPECT_GE(*lo, band.lo) << band.name;
        EXPECT_LE(*hi, band.hi) << band.name;
        // The draws cover their band rather than a narrower one.
        if (band.hi > band.lo) {
            // For 2.0-2.5 the spread must exceed 0.35 s. Fixed bands are left out because their
            // spread of 0 could never be greater than 0.
            EXPECT_GT(*hi - *lo, 0.7f * (band.hi - band.lo)) << band.name;
        }
    }
}

TEST(Run, PlayGameLogsRequestsSlidesAndDropsTheFirstObjectWhenTheHudArrives) {
    RunFixture f;
    // A text Init would not write, so the "0" expected below can come only from a fresh write.
    f.hudMoney->SetText("stale");
    f.ClickUi(*f.playButton);
    const auto play = f.Analytics("play_quantity");
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0]["params"], (Json{{"Player", "Player1"}}));
    bool requested = false;
    for (const Json& e : f.Events("ad"))
        if (e["op"] == "request" && e["format"] == "rewarded" && e["slot"] == 0) requested = true;
    EXPECT_TRUE(requested);
    EXPECT_EQ(f.hudMoney->text, "0");  // Init comes at once, before the slides
    EXPECT_EQ(f.gm->Player(), engine::Ref<PlayerCell>(f.players[0]));
    EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_Button", "sound_ChangeScene"}));

    // A slide of 0.2 s is 12 frames at 60 a second. Stopping one frame short shows that the first
    // drop waits for the HUD to arrive and is not made by the press itself.
    f.w.Frames(11);  // the slides start moving in the frame after the press
    EXPECT_FALSE(f.Current());
    EXPECT_GT(f.hud->mainGroupUI->localPosition.y, 0);
    f.w.Frames(1);  // 0.2 s: both groups have arrived
    EXPECT_EQ(f.hud->mainGroupUI->localPosition.y, 0);
    EXPECT_EQ(f.menuGroup->localPosition.y, -2688);
    ASSERT_TRUE(f.Current());
    EXPECT_EQ(f.Sounds().back(), "sound_Drink");
    EXPECT_EQ(f.Events("spawn").size(), 1u);
}

TEST(Run, DropsAreCopiesOfTemplatesTracedWhereTheyAppearAndVanish) {
    RunFixture f({.drinksOnly = true});
    // Kept to show afterwards that the drop moved a copy and left the template where it was.
    const Vec3 templateAt = f.drinkTemplate->transform().position();
    const Vec3 up = f.drinkTemplate->GetUpPos();
    f.StartRun();
    ObjectComponent* object = f.Current();
    const auto spawns = f.Events("spawn");
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0]["id"], object->gameObject().id().index);
    EXPECT_EQ(spawns[0]["pos"], (Json{up.x, up.y, up.z}));
    EXPECT_EQ(spawns[0]["object"], object->gameObject().name());
    EXPECT_NE(&object->gameObject(), &f.drinkTemplate->gameObject());
    EXPECT_EQ(f.drinkTemplate->transform().position(), templateAt);

    // Waits for the landing, so that the swipe starts from the table and the object has the whole
    // way up to fly before it is removed.
    f.RunUntil([&] { return f.CountSound("sound_CupOnTheTable") > 0; }, 200);
    f.Answer(true);
    f.w.Frames(6);
    EXPECT_FALSE(f.Current());
    const auto removes = f.Events("remove");
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0]["id"], spawns[0]["id"]);
    EXPECT_EQ(removes[0]["object"], spawns[0]["object"]);
    // Compared with a tolerance, unlike the spawn position, because the object has travelled down
    // and back up since.
    EXPECT_NEAR(removes[0]["pos"][0].get<double>(), up.x, 1e-4);
    EXPECT_NEAR(removes[0]["pos"][1].get<double>(), up.y, 1e-4);  // flown up from the table
}

// The first five objects have random paces, so they are answered away unmeasured; the next one to
// appear is the sixth, the first with a fixed pace.
TEST(Run, SixthToTenthObjectsLandOnTheFrameOfTheirFixedPace) {
    RunFixture f({.drinksOnly = true});
    f.StartRun();
    f.AnswerRight(5);
    const std::vector<double> pace{1.4, 1.3, 1.2, 1.1, 1.0};
    for (double seconds : pace) {
        f.UntilNextObject();
        const int lands = f.CountSound("sound_CupOnTheTable");
        const int frames = f.RunUntil([&] { return f.CountSound("sound_CupOnTheTable") > lands; }, 200);
        // 1.4 s gives 84 frames and 1.0 s gives 60. The small subtraction keeps a product that
        // lands a hair above a whole number from being rounded up to one frame too many.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(seconds * 60 - 1e-6))) << seconds;
        EXPECT_EQ(f.Current()->transform().localPosition, f.RestPoint());
        f.Answer(true);
    }
    // Five answers before the loop and five in it, at 10 each.
    EXPECT_EQ(f.gm->Money(), 100);
    EXPECT_EQ(f.hudMoney->text, "100");
}

// Nine right answers bring up the tenth object, whose pace is exactly 1 s, so every later moment
// can be stated as a whole frame.
TEST(Run, ReactionIconAndTimeOutFollowAOneSecondDropToTheFrame) {
    RunFixture f({.drinksOnly = true});
    f.StartRun();
    f.AnswerRight(9);
    f.UntilNextObject();
    ASSERT_FLOAT_EQ(f.gm->DropSec(), 1.0f);
    ObjectComponent* object = f.Current();
    const engine::ObjectId id = object->gameObject().id();
    const int lands = f.CountSound("sound_CupOnTheTable");
    f.w.Frames(59);
    EXPECT_EQ(f.CountSound("sound_CupOnTheTable"), lands);
    f.w.Frames(1);  // 1.0 s: landed
    EXPECT_EQ(f.CountSound("sound_CupOnTheTable"), lands + 1);
    // Counted after the landing, so that the landing's own vibration is not taken for one made by
    // the time-out.
    const std::size_t shakes = f.Events("haptic").size();

    // Frame offsets after landing: hidden 0.5 s, growing 0.35 s, full 0.5 s, shrinking 0.1 s.
    struct Check {
        int frame;
        std::function<bool(float)> scale;
        const char* what;
    };
    // At 60 frames a second the phases change at frames 30, 51, 81 and 87 after the landing. The
    // samples sit close around these changes, and the last, at 86, is one frame before the
    // time-out.
    const std::vector<Check> checks{
        {29, [](float s) { return s == 0; }, "hidden until 0.5 s"},
        {31, [](float s) { return s > 0.02f; }, "growing after 0.5 s"},
        {50, [](float s) { return s != 1; }, "still growing at 0.83 s"},
        {51, [](float s) { return s == 1; }, "full at 0.85 s"},
        {80, [](float s) { return s == 1; }, "full until 1.35 s"},
        {82, [](float s) { return s != 1; }, "shrinking after 1.35 s"},
        {86, [](float s) { return s > 0 && s < 1; }, "nearly gone at 1.43 s"},
    };
    int at = 0;
    for (const Check& c : checks) {
        // Offsets count from the landing, so only the difference from the previous check is run;
        // the list must stay in rising order.
        f.w.Frames(c.frame - at);
        at = c.frame;
        EXPECT_TRUE(c.scale(f.IconScale())) << c.what << ": " << f.IconScale();
        EXPECT_TRUE(f.w.world().IsAlive(id)) << c.what;
    }
    const std::size_t removes = f.Events("remove").size();
    f.w.Frames(1);  // 1.45 s: time-out
    EXPECT_FALSE(f.w.world().IsAlive(id));
    EXPECT_EQ(f.IconScale(), 0);
    EXPECT_EQ(f.Triggers().back(), "Fail_TimeClose");
    EXPECT_FALSE(UiLib::isTrigger);
    ASSERT_EQ(f.Events("remove").size(), removes + 1);
    // The timed-out object is already gone, so its resting place is read from the template it was
    // copied from.
    const Vec3 rest = f.drinkTemplate->GetDefaultPos();
    EXPECT_EQ(f.Events("remove").back()["pos"], (Json{rest.x, rest.y, rest.z}));
    EXPECT_EQ(f.Events("haptic").size(), shakes);  // a time-out plays no haptic...
    EXPECT_EQ(f.CountSound("sound_Gameover"), 0);  // ...and no sound
    // Nine right answers at 10 each; the timed-out object adds nothing, yet the report below
    // counts it as the tenth played.
    EXPECT_EQ(f.gm->Money(), 90);

    f.RunUntil([&] { return f.end->gameObject().activeSelf(); }, 120);
    const auto report = f.Analytics("play_player1_qty");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["params"], (Json{{"PlayQty", 10}}));
}

// Calls CheckAns with the type from the table instead of swiping, so the outcome does not depend
// on which kind of object happened to drop.
TEST(Run, EachJudgementSetsItsReactionMoneySoundsAndGate) {
    struct Case {
        ObjType type;
        DirectionType direction;
        const char* trigger;
        int money;
        std::vector<std::string> sounds;
        // Whether UiLib::isTrigger is still true after the judgement; the wrong answers leave it
        // false.
        bool gateOpen;
    };
    const std::vector<Case> cases{
        {ObjType::Drink, DirectionType::Up, "Succ_Drink", 10, {"sound_Drink"}, true},
        {ObjType::Drink,
         DirectionType::Left,
         "Fail_Drink",
         0,
         {"sound_GarbageFail", "sound_Gameover"},
         false},
        {ObjType::Drink,
         DirectionType::Right,
         "Fail_Drink",
         0,
         {"sound_GarbageFail", "sound_Gameover"},
         false},
        {ObjType::Garbage, DirectionType::Left, "Succ_Garbage_Left", 10, {"sound_GarbageSucc"}, true},
        {ObjType::Garbage, DirectionType::Right, "Succ_Garbage_Right", 10, {"sound_GarbageSucc"}, true},
        {ObjType::Garbage,
         DirectionType::Up,
         "Fail_Garbage",
         0,
         {"sound_GarbageFail", "sound_Gameover"},
         false},
    };
    for (bool shock : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.trigger) + (shock ? " vibration on" : " vibration off"));
            // A fresh fixture for each of the 12 combinations, because a wrong answer ends the run
            // and money would otherwise carry over.
            RunFixture f({.shockSW = shock});
            f.StartRun();
            f.RunUntil([&] { return f.CountSound("sound_CupOnTheTable") > 0; }, 200);
            EXPECT_EQ(f.w.backend->Count(engine::HeadlessBackend::Haptic::Type::Vibrate), shock ? 1 : 0);
            // A first object drops in 2.0 to 2.5 s, so its icon stays hidden for at most 1.25 s,
            // or 75 frames. At 80 it is showing, without which the zero scale expected after the
            // answer would prove nothing.
            f.w.Frames(80);  // past the icon's hidden half of the drop time
            ASSERT_GT(f.IconScale(), 0);
            f.w.engine->trace.ClearRecorded();

            f.gm->CheckAns(c.type, c.direction);
            EXPECT_EQ(f.Triggers(), (std::vector<std::string>{c.trigger}));
            EXPECT_EQ(f.gm->Money(), c.money);
            EXPECT_EQ(f.hudMoney->text, std::to_string(c.money));
            EXPECT_EQ(f.Sounds(), c.sounds);
            EXPECT_EQ(UiLib::isTrigger, c.gateOpen);
            EXPECT_EQ(f.w.backend->Count(engine::HeadlessBackend::Haptic::Type::Warning),
                      !c.gateOpen && shock ? 1 : 0);
            EXPECT_EQ(f.IconScale(), 0);
            f.w.Seconds(2);  // the reaction time is over: no time-out follows an answer
            for (const std::string& t : f.Triggers()) EXPECT_NE(t, "Fail_TimeClose");
        }
    }
}

TEST(Run, ARightSwipeAddsTenAndShowsItInTheSameFrame) {
    RunFixture f;
    f.StartRun();
    f.Answer(true);
    EXPECT_EQ(f.hudMoney->text, "10");
    // Answer reads the current object, so the next one has to exist before the second swipe.
    f.UntilNextObject();
    f.Answer(true);
    EXPECT_EQ(f.hudMoney->text, "20");
    EXPECT_EQ(f.gm->Money(), 20);
}

TEST(Run, ARunEndingOnItsFirstObjectReportsPlayQtyOneAndANewRunStartsOver) {
    RunFixture f;
    f.StartRun();
    f.Answer(false);
    EXPECT_FALSE(UiLib::isTrigger);
    f.RunUntil([&] { return f.end->gameObject().activeSelf(); }, 120);
    const auto report = f.Analytics("play_player1_qty");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["params"], (Json{{"PlayQty", 1}}));

    // Waits for a save made after this call, so it has to come before the run is banked; called
    // later, it would wait for a save that may not come.
    f.UntilBanked();
    f.w.Seconds(0.5);
    f.ClickUi(*f.goHomeButton);
    f.w.Seconds(0.3);
    // Drops the first run's report from the trace, so that the search below finds the second run's
    // alone.
    f.w.engine->trace.ClearRecorded();
    f.StartRun();
    EXPECT_EQ(f.hudMoney->text, "0");
    // The range of objects 1 to 3, which shows that the pace started over along with the count.
    EXPECT_GE(f.gm->DropSec(), 2.0f);
    EXPECT_LE(f.gm->DropSec(), 2.5f);
    f.Answer(false);
    f.RunUntil([&] { return f.end->gameObject().activeSelf(); }, 120);
    const auto second = f.Analytics("play_player1_qty");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["params"], (Json{{"PlayQty", 1}}));
}

// An accepted Init writes "0" to the money label, so the surviving text shows that a refused one
// touches nothing. The characters are 0 to 2, which makes 3 and -1 the nearest values outside.
TEST(Run, InitOutsideTheCharactersIsRefused) {
    RunFixture f;
    f.gm->Init(0);
    f.hudMoney->SetText("kept");
    f.gm->Init(3);
    f.gm->Init(-1);
    EXPECT_EQ(f.hudMoney->text, "kept");
    EXPECT_EQ(f.gm->Player(), engine::Ref<PlayerCell>(f.players[0]));
}

TEST(Run, TheScreenStaysAwakeFromTheStartOfARunToItsEndOrAbandonment) {
    RunFixture f;
    EXPECT_FALSE(f.w.backend->ScreenKeptAwake()) << "awake in the menu";
    f.StartRun();
    EXPECT_TRUE(f.w.backend->ScreenKeptAwake());
    f.Answer(false);
    f.RunUntil([&] { return f.end->gameObject().activeSelf(); }, 120);
    EXPECT_FALSE(f.w.backend->ScreenKeptAwake()) << "still awake after the game over";

    f.UntilBanked();
    f.w.Seconds(0.5);
    f.ClickUi(*f.goHomeButton);
    f.w.Seconds(0.3);
    f.StartRun();
    EXPECT_TRUE(f.w.backend->ScreenKeptAwake());
    // Called in the middle of a run with no frame after it, so the screen must be released within
    // the call itself.
    f.gm->EnforceGoHome();
    EXPECT_FALSE(f.w.backend->ScreenKeptAwake()) << "still awake after the run was abandoned";
}
