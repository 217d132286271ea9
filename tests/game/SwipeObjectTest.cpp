// The swipe object through the real pointer path: grip, direction judgement, exit moves.
#include <cmath>

#include "tests/game/RunFixture.h"

using namespace game_test;

namespace {

// Every drop is a drink, so the reaction names the judged direction (Up is the only success)
// and the exit point tells Left from Right.
// Within float rounding of the exit point.
testing::AssertionResult IsAt(const Json& pos, const Json& expected) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(pos[i].get<double>() - expected[i].get<double>()) > 1e-4)
            return testing::AssertionFailure() << pos.dump() << " is not " << expected.dump();
    return testing::AssertionSuccess();
}

void StartAndLand(RunFixture& f) {
    f.StartRun();
    f.RunUntil([&] { return f.CountSound("sound_CupOnTheTable") > 0; }, 200);
    f.w.engine->trace.ClearRecorded();
}

}  // namespace

TEST(SwipeObject, ReleaseDirectionIsJudgedWithTiesCountedAsVertical) {
    struct Case {
        float dx, dy;         // window pixels, up positive
        const char* trigger;  // "" for no answer
        Json exit;            // where the object ends up
    };
    const std::vector<Case> cases{
        {30, 30, "Succ_Drink", Json{0.0, 7.0, 0.0}},
        {-30, 30, "Succ_Drink", Json{0.0, 7.0, 0.0}},
        {31, 30, "Fail_Drink", Json{6.0, -3.0, 0.0}},
        {-31, 30, "Fail_Drink", Json{-6.0, -3.0, 0.0}},
        {0, 1, "Succ_Drink", Json{0.0, 7.0, 0.0}},
        {1, 0, "Fail_Drink", Json{6.0, -3.0, 0.0}},
        {-1, 0, "Fail_Drink", Json{-6.0, -3.0, 0.0}},
        {30, -30, "", Json{0.0, -3.0, 0.0}},
        {0, -1, "", Json{0.0, -3.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        RunFixture f({.drinksOnly = true});
        StartAndLand(f);
        ObjectComponent* object = f.Current();
        f.SwipeObject(c.dx, c.dy);
        f.w.Frames(6);
        if (*c.trigger) {
            EXPECT_EQ(f.Triggers(), (std::vector<std::string>{c.trigger}));
            EXPECT_FALSE(f.Current());
            ASSERT_EQ(f.Events("remove").size(), 1u);
            EXPECT_TRUE(IsAt(f.Events("remove")[0]["pos"], c.exit));
        } else {
            EXPECT_TRUE(f.Triggers().empty());
            ASSERT_EQ(f.Current(), object);
            const Vec3 p = object->transform().localPosition;
            EXPECT_TRUE(IsAt(Json{p.x, p.y, p.z}, c.exit));
        }
    }
}

TEST(SwipeObject, DraggingKeepsTheGripAndAReleaseAtThePressPointDoesNothing) {
    RunFixture f({.drinksOnly = true});
    StartAndLand(f);
    f.w.Frames(15);  // the landing's camera shake is over
    ObjectComponent* object = f.Current();
    using PointerKind = engine::PointerInput::Kind;
    // Pressed right of its centre, halfway to the collider's edge, then dragged as far left of it.
    const Vec3 rest = f.RestPoint();
    const float grip = object->gameObject().GetComponent<engine::BoxCollider2D>()->size.x / 4;
    const Vec2 press = f.WorldToWindow({rest.x + grip, rest.y, 0});
    const Vec2 left = f.WorldToWindow({rest.x - grip, rest.y, 0});
    f.Queue(PointerKind::Down, press);
    f.Queue(PointerKind::Move, left);
    f.w.Frames(1);
    EXPECT_NEAR(object->transform().localPosition.x, rest.x - 2 * grip, 1e-3);
    EXPECT_NEAR(object->transform().localPosition.y, rest.y, 1e-3);
    f.Queue(PointerKind::Move, press);
    f.Queue(PointerKind::Up, press);
    f.w.Frames(10);
    EXPECT_EQ(f.Current(), object);
    EXPECT_NEAR(object->transform().localPosition.x, rest.x, 1e-3);  // where the finger left it
    EXPECT_TRUE(f.Triggers().empty());
    EXPECT_TRUE(f.Events("remove").empty());
}

TEST(SwipeObject, DownSlidesBackAndCanBeAnsweredAgain) {
    RunFixture f({.drinksOnly = true});
    StartAndLand(f);
    f.w.Frames(20);
    ObjectComponent* object = f.Current();
    f.SwipeObject(10, -60);
    EXPECT_LT(object->transform().localPosition.y, -3);  // it followed the finger down
    f.w.Frames(6);
    EXPECT_EQ(object->transform().localPosition, f.RestPoint());  // back at rest in 0.1 s
    EXPECT_TRUE(f.Triggers().empty());
    f.SwipeObject(0, 40);
    EXPECT_EQ(f.Triggers(), (std::vector<std::string>{"Succ_Drink"}));
}

TEST(SwipeObject, DownReleasesLeaveTheReactionTimeRunning) {
    RunFixture f({.drinksOnly = true});
    StartAndLand(f);
    const float dropSec = f.gm->DropSec();
    int frames = 0;
    for (int i = 0; i < 4; ++i) {
        f.w.Frames(19);
        f.SwipeObject(0, -40);
        frames += 20;
    }
    EXPECT_TRUE(f.Triggers().empty());
    EXPECT_GT(f.IconScale(), 0);  // the icon grew on regardless
    frames += f.RunUntil([&] { return !f.Current(); }, 400);
    EXPECT_EQ(f.Triggers(), (std::vector<std::string>{"Fail_TimeClose"}));
    EXPECT_NEAR(frames, 1.45 * dropSec * 60, 1.5);
}

TEST(SwipeObject, AnAnswerWhileFallingIsJudgedAtOnceAndFliesOffFromWhereItIs) {
    RunFixture f({.drinksOnly = true});
    f.StartRun();
    f.w.Frames(40);
    ObjectComponent* object = f.Current();
    const engine::ObjectId id = object->gameObject().id();
    const float fallenTo = object->transform().localPosition.y;
    ASSERT_GT(fallenTo, 0);  // still high up in its fall
    f.SwipeObject(60, 0);    // a drink to the right: wrong, and flies right all the same
    EXPECT_EQ(f.Triggers().back(), "Fail_Drink");
    EXPECT_FALSE(UiLib::isTrigger);
    f.w.Frames(2);
    const Vec3 midway = object->transform().localPosition;
    EXPECT_GT(midway.y, -3 + 1);  // heading from high up, not from the rest point
    EXPECT_GT(midway.x, 1);
    f.w.Frames(4);
    EXPECT_FALSE(f.w.world().IsAlive(id));
    EXPECT_TRUE(IsAt(f.Events("remove").back()["pos"], Json{6.0, -3.0, 0.0}));
    EXPECT_EQ(f.CountSound("sound_CupOnTheTable"), 0);  // the drop routine stopped with the answer
}

TEST(SwipeObject, WhilePausedPressDragAndReleaseChangeNothing) {
    RunFixture f({.drinksOnly = true});
    StartAndLand(f);
    ObjectComponent* object = f.Current();
    engine::Time::SetTimeScale(0);
    f.SwipeObject(0, 80);
    f.SwipeObject(80, 0);
    f.w.Frames(10);
    EXPECT_EQ(object->transform().localPosition, f.RestPoint());
    EXPECT_EQ(f.Current(), object);
    EXPECT_TRUE(f.Triggers().empty());
    engine::Time::SetTimeScale(1);
    f.SwipeObject(0, 80);
    EXPECT_EQ(f.Triggers(), (std::vector<std::string>{"Succ_Drink"}));
}
