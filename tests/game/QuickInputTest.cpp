// Played fast, as a quick thumb or a keyboard plays: a second swipe while the object flies off,
// a character change or a second Play while the run starts. The rules hold all the same: one
// answer per object, a lost run stays lost, the run's character is the one played and shown,
// one press of Play starts one run.
#include "engine/input/CommandInput.h"
#include "scenes/game/ShowRunCharacter.h"
#include "tests/game/RunFixture.h"

namespace {

using engine::ButtonInput;
using game_test::RunFixture;
using game_test::RunOptions;

void Key(RunFixture& f, const std::string& name) {
    f.w.backend->QueueButton({ButtonInput::Device::Key, name, true});
    f.w.backend->QueueButton({ButtonInput::Device::Key, name, false});
    f.w.Frames(1);
}

void StartAndSettle(RunFixture& f) {
    f.StartRun();
    f.RunUntil([&] { return f.Current()->transform().position().y <= f.RestPoint().y + 1e-3f; }, 300);
    f.Forget();
}

// A key's swipe: its press, three moves and its release, one a frame.
constexpr int kKeySwipeFrames = engine::CommandInput::kSwipeMoves + 2;

enum class Way { Touch, Keys };

// Swipes the object in play up (a drink's right answer) or left (its wrong one): by touch as a
// finger's swipe within a frame, by keys as the arrow's swipe over its frames.
void Swipe(RunFixture& f, Way way, bool up) {
    if (way == Way::Keys) {
        Key(f, up ? "Up" : "Left");
        f.w.Frames(kKeySwipeFrames - 1);
        return;
    }
    if (up)
        f.SwipeObject(0, 80);
    else
        f.SwipeObject(-80, 0);
}

}  // namespace

TEST(QuickInput, AJudgedObjectTakesNoSecondAnswerAndALostRunStaysLost) {
    struct Case {
        Way way;
        bool firstUp;
        const char* trigger;
        int money;
    };
    const std::vector<Case> cases{
        {Way::Touch, true, "Succ_Drink", 10},
        {Way::Touch, false, "Fail_Drink", 0},
        {Way::Keys, true, "Succ_Drink", 10},
        {Way::Keys, false, "Fail_Drink", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.way == Way::Keys ? "keys, " : "touch, ") << c.trigger);
        RunFixture f({.drinksOnly = true});
        StartAndSettle(f);
        Swipe(f, c.way, c.firstUp);
        ASSERT_EQ(f.Triggers(), (std::vector<std::string>{c.trigger}));
        // Again a frame later while it flies off: up, the answer that would score.
        f.w.Frames(1);
        if (c.way == Way::Keys) {
            Key(f, "Up");
            // Nothing to swipe: no gesture holds the pointer on the object leaving.
            EXPECT_FALSE(f.w.engine->commands().Busy());
        } else {
            f.SwipeObject(0, 80);
        }
        f.w.Frames(kKeySwipeFrames + 8);

        EXPECT_EQ(f.Triggers(), (std::vector<std::string>{c.trigger}));
        EXPECT_EQ(f.gm->Money(), c.money);
        EXPECT_EQ(f.CountSound("sound_Drink"), c.money ? 1 : 0);
        EXPECT_EQ(f.Events("remove").size(), 1u);
        if (c.money) continue;
        // Lost: the failure reaction ends the run and the result window opens with nothing won.
        f.UntilBanked();
        EXPECT_EQ(f.Analytics("play_player1_qty").size(), 1u);
        EXPECT_EQ(f.data->money, 0);
        EXPECT_EQ(f.Events("spawn").size(), 0u);
    }
}

TEST(QuickInput, FromThePressOfPlayTheSelectionIsTheRunsCharacterUntilTheMenuIsBack) {
    // Character 2 paid for, so that a change to it would be playable.
    const RunOptions paid{.drinksOnly = true, .prepare = [](RunFixture& f) {
                              f.data->character_B_AlreadySpenty = Core::get->character_B_NeedMoney;
                          }};
    for (const Way way : {Way::Touch, Way::Keys}) {
        SCOPED_TRACE(way == Way::Keys ? "keys" : "touch");
        RunFixture f(paid);
        auto* shown = f.w.world().Find("Players")->GetComponent<scenes::game::ShowRunCharacter>();
        engine::GameObject* next = f.w.world().Find("NextButton");
        ASSERT_TRUE(shown && next);
        // Play, then Next and Play again 0.05 s apart while the groups slide.
        if (way == Way::Touch) f.ClickUi(*f.playButton);
        if (way == Way::Keys) Key(f, "Return");
        f.w.Frames(2);
        if (way == Way::Touch) f.ClickUi(*next);
        if (way == Way::Keys) Key(f, "Right");
        f.w.Frames(2);
        if (way == Way::Touch) f.ClickUi(*f.playButton);
        if (way == Way::Keys) Key(f, "Return");
        f.w.Seconds(1);

        EXPECT_EQ(f.menu->GetNowSelectStage(), 1);
        EXPECT_EQ(shown->shown(), 1);
        EXPECT_EQ(f.Analytics("play_quantity").size(), 1u);
        EXPECT_EQ(f.Events("spawn").size(), 1u);
        for (const auto& e : f.Events("trigger")) EXPECT_EQ(e["object"], "Player01") << e.dump();

        // Lost, banked and home: the arrows and Play are the player's again.
        f.Answer(false);
        f.UntilBanked();
        EXPECT_EQ(f.Analytics("play_player1_qty").size(), 1u);
        f.w.Seconds(0.5);
        f.ClickUi(*f.goHomeButton);
        f.w.Seconds(0.5);
        f.ClickUi(*next);
        EXPECT_EQ(f.menu->GetNowSelectStage(), 2);
        f.w.Frames(1);
        EXPECT_EQ(shown->shown(), 2);
        f.Forget();
        f.ClickUi(*f.playButton);
        f.w.Seconds(1);
        EXPECT_EQ(f.Analytics("play_quantity").size(), 1u);
        EXPECT_EQ(f.Events("spawn").size(), 1u);
    }
}

TEST(QuickInput, APressedPlayControlStaysOffWhenTheUnlockPanelRefreshesDuringTheStart) {
    RunFixture f({.drinksOnly = true});
    auto* control = f.playButton->GetComponent<OnPointerBlock>();
    f.ClickUi(*f.playButton);
    // As the arrows did while the groups slid: the panel shows the available character again.
    f.menu->menuUI_Unlock->UpdateUI(1);
    EXPECT_FALSE(control->isTrigger);
    f.w.Frames(2);
    f.ClickUi(*f.playButton);
    f.w.Seconds(1);
    EXPECT_EQ(f.Analytics("play_quantity").size(), 1u);
    EXPECT_EQ(f.Events("spawn").size(), 1u);
}
