// The HUD and its pause window, driven through the on-screen controls.
#include "tests/game/RunFixture.h"

using namespace game_test;

namespace {

// Counts the landing sounds on record, so it returns at once if there is one already; it suits
// only the first landing of a run.
void Land(RunFixture& f) {
    f.RunUntil([&] { return f.CountSound("sound_CupOnTheTable") > 0; }, 200);
}

// Clicks the pause control and lets the opening zoom finish.
void Pause(RunFixture& f) {
    f.ClickUi(*f.pauseControl);
    // 18 frames at 60 a second make the 0.3 s of the zoom.
    f.w.Frames(18);
}

// Gives the pause window a backdrop of its own, as the result window lets a scene do.
void OwnPauseBackdrop(RunFixture& f) {
    engine::Transform& group = *f.hud->mainGroupUI;
    auto* own = f.w.world().Instantiate(f.endAlpha->gameObject(), &group).GetComponent<engine::Image>();
    // The window is drawn after its backdrop.
    f.pause->transform().SetParent(nullptr);
    // Leaving the group and joining it again moves the window after the clone in the child order,
    // which decides what is drawn on top.
    f.pause->transform().SetParent(&group);
    // Both windows have to point at the clone, and so does the fixture, or its checks would still
    // look at the shared backdrop.
    f.pause->alpha = *own;
    f.end->pauseAlpha = *own;
    f.pauseAlpha = own;
}

// Values in the order they were set since the trace was last cleared; an empty list means that
// nothing set the time scale.
std::vector<float> TimeScales(const RunFixture& f) {
    std::vector<float> values;
    for (const Json& e : f.Events("time_scale")) values.push_back(e["value"].get<float>());
    return values;
}

}  // namespace

TEST(GameUI, TheHudStartsAboveTheMenuKeepingItsXAndZ) {
    // x and z are not 0, so the check tells a y that was overwritten (500 becomes 2688) from an x
    // and z left alone.
    RunFixture f({.prepare = [](RunFixture& run) { run.hud->mainGroupUI->localPosition = {12, 500, 3}; }});
    const Vec3 p = f.hud->mainGroupUI->localPosition;
    EXPECT_EQ(p, (Vec3{12, 2688, 3}));
    EXPECT_TRUE(f.hud->mainGroupUI->gameObject().activeSelf());
}

TEST(Pause, FreezesTheRunAndResumesTheReactionTimeExactly) {
    RunFixture f({.drinksOnly = true});
    f.StartRun();
    Land(f);
    const double landedAt = f.Events("sound").back()["t"].get<double>();
    const double landedReal = f.Events("sound").back()["real"].get<double>();
    f.w.engine->trace.ClearRecorded();
    f.w.Frames(80);  // the icon is growing
    ObjectComponent* object = f.Current();
    ASSERT_GT(f.IconScale(), 0);

    // Only the pause control pauses: the HUD's command handler knows no command at all, so no
    // string pauses, sounds, slides or ends anything.
    const Vec3 group = f.hud->mainGroupUI->localPosition;
    for (std::string_view command : {"", "Pause", "PauseWin", "GoHome", "PlayGame", ">>"})
        f.hud->TouchButtonEvent(command);
    f.w.Frames(1);
    EXPECT_TRUE(f.Sounds().empty());
    EXPECT_TRUE(TimeScales(f).empty());
    EXPECT_EQ(f.hud->mainGroupUI->localPosition, group);
    EXPECT_EQ(f.Current(), object);

    f.ClickUi(*f.pauseControl);
    EXPECT_EQ(TimeScales(f), (std::vector<float>{0}));
    EXPECT_FALSE(object->gameObject().GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_EQ(f.CountSound("sound_Button"), 1);
    EXPECT_FALSE(UiLib::isTrigger);  // the pause control closes the gate until the zoom ends
    f.w.Frames(18);
    EXPECT_TRUE(UiLib::isTrigger);
    EXPECT_TRUE(f.pause->gameObject().activeSelf());
    EXPECT_TRUE(f.pauseHome->gameObject().activeSelf());
    const float icon = f.IconScale();
    f.w.Seconds(3);
    EXPECT_EQ(f.IconScale(), icon);
    f.SwipeObject(0, 80);  // behind the backdrop, and switched off
    EXPECT_EQ(f.Current(), object);

    f.ClickUi(*f.pausePlay);
    EXPECT_TRUE(object->gameObject().GetComponent<engine::BoxCollider2D>()->enabled());
    f.w.Frames(17);
    EXPECT_EQ(engine::Time::timeScale(), 0);  // frozen until the closing zoom ends
    EXPECT_EQ(f.IconScale(), icon);
    f.w.Frames(1);  // 0.3 s after the press
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(f.pause->gameObject().activeSelf());
    EXPECT_FALSE(f.pauseAlpha->gameObject().activeSelf());

    f.RunUntil([&] { return !f.Current(); }, 300);
    const Json timeout = f.Events("trigger").back();
    ASSERT_EQ(timeout["name"], "Fail_TimeClose");
    // All the reaction time was used, none more and none less (each of its two tweens ends on
    // a frame), over a longer real time.
    const double used = timeout["t"].get<double>() - landedAt;
    EXPECT_GE(used, 1.45 * f.gm->DropSec() - 1e-6);
    EXPECT_LT(used, 1.45 * f.gm->DropSec() + 2.0 / 60);
    EXPECT_GT(timeout["real"].get<double>() - landedReal, 1.45 * f.gm->DropSec() + 3);
}

TEST(Pause, AFallingObjectGoesOnFromWhereItStopped) {
    RunFixture f({.drinksOnly = true});
    f.StartRun();
    f.w.Frames(60);
    ObjectComponent* object = f.Current();
    Pause(f);
    const Vec3 stopped = object->transform().localPosition;
    // An object already at rest would pass the standstill check below without being paused, so it
    // must still be falling here.
    ASSERT_GT(stopped.y, f.RestPoint().y);
    f.w.Seconds(1);
    EXPECT_EQ(object->transform().localPosition, stopped);
    f.ClickUi(*f.pausePlay);
    f.w.Frames(18);  // 0.3 s: the closing zoom ends and time runs again from the next frame
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(object->transform().localPosition, stopped);
    f.w.Frames(1);
    EXPECT_LT(object->transform().localPosition.y, stopped.y);
    const int lands = f.CountSound("sound_CupOnTheTable");
    f.RunUntil([&] { return f.CountSound("sound_CupOnTheTable") > lands; }, 200);
    EXPECT_EQ(f.Current(), object);
}

TEST(Pause, BetweenObjectsTheWindowOpensAndClosesAndTheNextObjectDrops) {
    RunFixture f;
    f.StartRun();
    f.Answer(true);
    f.w.Frames(8);  // the answered object has flown off and is gone
    ASSERT_FALSE(f.Current());
    // One object has dropped so far; the count must hold through the frozen second and then rise
    // by exactly one.
    const std::size_t drops = f.Events("spawn").size();
    Pause(f);
    EXPECT_TRUE(f.pause->gameObject().activeSelf());
    f.w.Seconds(1);
    EXPECT_EQ(f.Events("spawn").size(), drops);
    f.ClickUi(*f.pausePlay);
    f.w.Frames(18);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    f.UntilNextObject();
    EXPECT_EQ(f.Events("spawn").size(), drops + 1);
}

TEST(Pause, GoingHomeBanksNothingAndSlidesBackToTheMenu) {
    for (const bool ownBackdrop : {false, true}) {
        SCOPED_TRACE(ownBackdrop ? "a backdrop of its own" : "the backdrop it shares with the result window");
        // Two right answers are worth 20, so a run that was banked would show 520 in place of 500.
        RunFixture f({.bank = 500, .bestMoney = 40, .prepare = ownBackdrop ? OwnPauseBackdrop : nullptr});
        f.StartRun();
        f.AnswerRight(2);
        f.UntilNextObject();
        ObjectComponent* object = f.Current();
        // The object is destroyed below, so its id is kept: asking the world about an id needs no
        // pointer to the object.
        const engine::ObjectId id = object->gameObject().id();
        Pause(f);
        f.w.engine->trace.ClearRecorded();

        f.ClickUi(*f.pauseHome);
        const auto events = f.w.engine->trace.Events();
        std::vector<std::string> order;
        for (const Json& e : events)
            if (e["kind"] == "time_scale" || e["kind"] == "remove")
                order.push_back(e["kind"].get<std::string>());
        EXPECT_EQ(order,
                  (std::vector<std::string>{"time_scale", "remove"}));  // time runs again before the teardown
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(f.w.world().IsAlive(id));
        EXPECT_FALSE(f.pause->gameObject().activeSelf());
        EXPECT_FALSE(f.pauseAlpha->gameObject().activeSelf());
        EXPECT_EQ(f.IconScale(), 0);
        EXPECT_FALSE(UiLib::isTrigger);

        // Twelve frames are 0.2 s; the gate must stay closed through the eleventh, so that no
        // press lands on a sliding button.
        f.w.Frames(11);
        EXPECT_FALSE(UiLib::isTrigger);
        f.w.Frames(1);  // 0.2 s: both groups at rest, gate open
        EXPECT_TRUE(UiLib::isTrigger);
        EXPECT_EQ(f.menuGroup->localPosition.y, 0);
        EXPECT_EQ(f.hud->mainGroupUI->localPosition.y, 2688);

        // Long enough for a late result window, save or drop to show itself if going home had left
        // one pending.
        f.w.Seconds(4);
        EXPECT_FALSE(f.end->gameObject().activeSelf());
        EXPECT_EQ(f.Saves(), 0);
        EXPECT_EQ(f.data->money, 500);
        EXPECT_EQ(f.data->bestMoney, 40);
        EXPECT_TRUE(f.Analytics("play_player1_qty").empty());
        EXPECT_TRUE(f.Analytics("earn_virtual_currency").empty());
        EXPECT_TRUE(f.Events("spawn").empty());
        EXPECT_EQ(f.menu->money->text, "500");
    }
}

TEST(Pause, GoingHomeDuringASuccessReactionStillReachesTheMenu) {
    RunFixture f;
    f.StartRun();
    f.Answer(true);
    // The object is gone but the success reaction is still playing, and its end is what would drop
    // the next one.
    f.w.Frames(8);
    ASSERT_FALSE(f.Current());
    Pause(f);
    f.ClickUi(*f.pauseHome);
    f.w.Seconds(2);
    EXPECT_EQ(f.menuGroup->localPosition.y, 0);
    EXPECT_EQ(f.hud->mainGroupUI->localPosition.y, 2688);
    EXPECT_TRUE(UiLib::isTrigger);
    EXPECT_EQ(f.Events("spawn").size(), 1u);  // the reaction was cut short by Standby
}

TEST(Pause, AfterAWrongAnswerThePauseControlIsDeadUntilTheRunIsBanked) {
    RunFixture f;
    f.StartRun();
    f.Answer(false);
    f.w.engine->trace.ClearRecorded();
    const int saves = f.Saves();
    // The control is pressed again and again until the run is saved; the frame limit ends the loop
    // if no save comes.
    while (f.Saves() == saves && engine::Time::frameCount() < 2000) {
        f.ClickUi(*f.pauseControl);
        EXPECT_TRUE(TimeScales(f).empty());
        EXPECT_FALSE(f.pause->gameObject().activeSelf());
    }
    EXPECT_TRUE(UiLib::isTrigger);
}
