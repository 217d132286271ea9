// The character: its start state and the animation events that drive the run.
#include "tests/game/RunFixture.h"

using namespace game_test;

TEST(PlayerCell, StartsInStandbyWithTheIconHidden) {
    RunFixture f;
    // One Standby for each of the three characters, set off before the first step of the test.
    EXPECT_EQ(f.startTriggers, (std::vector<std::string>{"Standby", "Standby", "Standby"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.players[static_cast<std::size_t>(i)]->timeCloseIcon->localScale, Vec3{});
}

TEST(PlayerCell, OnlySuccessNamesDropTheNextObjectAndOnlyEndAnimEndsTheRun) {
    struct Case {
        const char* function;
        const char* argument;
        int drops;    // new objects after the event
        int results;  // result windows opened
    };
    // Names are matched whole: another letter case, a trailing space or an empty string does
    // nothing, and OnStart ignores even names that OnComplete acts on.
    const std::vector<Case> cases{
        {"OnComplete", "Succ_Drink", 1, 0},
        {"OnComplete", "Succ_Garbage_Left", 1, 0},
        {"OnComplete", "Succ_Garbage_Right", 1, 0},
        {"OnComplete", "EndAnim", 0, 1},
        {"OnComplete", "Standby", 0, 0},
        {"OnComplete", "Fail_Drink", 0, 0},
        {"OnComplete", "succ_drink", 0, 0},
        {"OnComplete", "EndAnim ", 0, 0},
        {"OnComplete", "", 0, 0},
        {"OnStart", "Succ_Drink", 0, 0},
        {"OnStart", "EndAnim", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + "(" + c.argument + ")");
        // A new fixture for each row keeps spawns and reports from adding up across rows.
        RunFixture f;
        f.gm->Init(0);
        f.players[0]->gameObject().SendAnimationEvent(c.function, c.argument);
        f.w.Frames(30);
        EXPECT_EQ(static_cast<int>(f.Events("spawn").size()), c.drops);
        // The play_player1_qty report stands for an opened result window, and the window's own
        // state has to agree.
        EXPECT_EQ(static_cast<int>(f.Analytics("play_player1_qty").size()), c.results);
        EXPECT_EQ(f.end->gameObject().activeSelf(), c.results == 1);
    }
}

TEST(PlayerCell, ASuccessReactionOfAnotherNameStillDropsTheNextObject) {
    RunFixture f({.drinksOnly = true});
    f.StartRun();
    f.Answer(true);  // plays "Succ_Drink"
    const std::size_t drops = f.Events("spawn").size();
    // Called directly while another reaction plays: the drop depends on the name being one of the
    // success names, not on its matching the running animation.
    f.players[0]->OnComplete("Succ_Garbage_Left");
    EXPECT_EQ(f.Events("spawn").size(), drops + 1);
}
