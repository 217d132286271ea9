// The main menu: its start, the character selection, the tutorial window, the commands that
// do nothing, and the run start with its order and timing.
#include <cmath>

#include "MenuFixture.h"

namespace {

using menu_test::MenuFixture;
using menu_test::MenuOptions;

// The trace events of the given kinds, in order, each as "kind name".
std::vector<std::string> Outputs(const MenuFixture& f) {
    std::vector<std::string> out;
    // The empty kind asks for events of every kind in one sequence, which is what lets the tests
    // compare the order of sounds, ads and saves. Kinds not named below are dropped, and so are ad
    // events other than requests.
    for (const menu_test::Json& e : f.Events("")) {
        const std::string kind = e["kind"];
        if (kind == "sound" || kind == "analytics")
            out.push_back(kind + " " + e["name"].get<std::string>());
        else if (kind == "ad" && e["op"] == "request")
            out.push_back("ad request " + e["format"].get<std::string>() + " " +
                          std::to_string(e["slot"].get<int>()));
        else if (kind == "pref")
            out.push_back("save");
        else if (kind == "spawn")
            out.push_back("spawn");
    }
    return out;
}

TEST(MenuUITest, StartPlacesTheGroupSelectsCharacterOneAndRequestsTheBanner) {
    // The tutorial window has to open exactly when the record says it was never closed.
    for (const bool tutorialEnd : {true, false}) {
        SCOPED_TRACE(tutorialEnd ? "tutorial closed before" : "tutorial never closed");
        MenuFixture f({.bank = 1234567, .tutorialEnd = tutorialEnd});
        // The fixture put the group at -2688 before the first frame, so 0 proves that the menu's
        // start moved it.
        EXPECT_EQ(f.menuGroup->localPosition, (engine::Vec3{0, 0, 0}));
        EXPECT_TRUE(f.menuGroup->gameObject().activeSelf());
        EXPECT_EQ(f.menu->GetNowSelectStage(), 1);
        EXPECT_EQ(f.MarkerAlphas(), (std::array<float, 3>{1, 0.2f, 0.2f}));
        EXPECT_TRUE(f.ShowsAvailable());
        EXPECT_EQ(f.bank->text, "1234567");
        EXPECT_EQ(f.tutorial->activeSelf(), !tutorialEnd);

        std::vector<menu_test::Json> banners;
        for (const auto& e : f.Events("ad"))
            if (e["op"] == "request" && e["format"] == "banner") banners.push_back(e);
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0]["slot"], 0);
        // The fixture forgets the record made at first start, so a save found here would come from
        // the menu's own start.
        EXPECT_TRUE(f.Saves().empty());
    }
}

TEST(MenuUITest, SelectionWrapsBothWaysAndTheMarkersAndUnlockPanelFollow) {
    // A price of 0 makes character 3 available without any payment, while character 2 still lacks
    // its 30. This gives both looks in one round.
    MenuFixture f({.bank = 10, .priceB = 30, .priceC = 0});
    f.Forget();
    struct Step {
        const char* command;
        int stage;
        bool locked;
    };
    // Goes from 1 down through 3 and 2 and back, then up through 2 and 3 to 1, so the wrap is
    // crossed in each direction.
    const Step steps[] = {
        {"<<", 3, false}, {"<<", 2, true},  {"<<", 1, false},
        {">>", 2, true},  {">>", 3, false}, {">>", 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.command) + " to " + std::to_string(s.stage));
        f.ClickUi(s.command == std::string("<<") ? *f.previousButton : *f.nextButton);
        EXPECT_EQ(f.menu->GetNowSelectStage(), s.stage);
        std::array<float, 3> alphas{0.2f, 0.2f, 0.2f};
        alphas[static_cast<std::size_t>(s.stage - 1)] = 1;
        EXPECT_EQ(f.MarkerAlphas(), alphas);
        EXPECT_EQ(f.ShowsLocked(), s.locked);
        EXPECT_EQ(f.ShowsAvailable(), !s.locked);
        EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_Button", "sound_ChangeScene"}));
        // Clears the sounds of this step, so the next one is compared with its own two.
        f.Forget();
    }
    // Selecting a locked character must not spend anything from the bank.
    EXPECT_EQ(f.bank->text, "10");
}

TEST(MenuUITest, InfoAndUnknownCommandsOnlyPlayTheButtonSound) {
    // Near misses such as "playgame" and "PlayGame " with a trailing space show that a command has
    // to match exactly.
    for (const char* command : {"Info", "", "playgame", "PlayGame ", ">", "Close Tutorial", "Bgm"}) {
        SCOPED_TRACE(std::string("command \"") + command + "\"");
        MenuFixture f({.bank = 10, .priceB = 0, .tutorialEnd = false});
        // Moves the selection off its starting value, so a command that reset it to 1 would be
        // noticed.
        f.menu->TouchButton(">>");  // the open tutorial takes every touch
        f.Forget();
        f.menu->TouchButton(command);
        // Half a second at 60 Hz. A run drops its first object after twelve frames, so a run
        // started by mistake would show up here.
        f.w.Frames(30);
        EXPECT_EQ(Outputs(f), std::vector<std::string>{"sound sound_Button"});
        EXPECT_EQ(f.menu->GetNowSelectStage(), 2);
        EXPECT_TRUE(f.tutorial->activeSelf());
        EXPECT_EQ(f.menuGroup->localPosition.y, 0);
        EXPECT_EQ(f.gm->Player().get(), nullptr);
    }
}

// Both tutorial commands give two button sounds, where an unknown command gives one. Closing also
// writes the record; opening does not.
TEST(MenuUITest, TutorialCommandsPlayTheButtonSoundTwiceAndCloseSaves) {
    MenuFixture f({.tutorialEnd = false});
    ASSERT_TRUE(f.tutorial->activeSelf());
    f.Forget();
    f.ClickUi(*f.tutorialClose);
    EXPECT_FALSE(f.tutorial->activeSelf());
    EXPECT_EQ(Outputs(f), (std::vector<std::string>{"sound sound_Button", "sound sound_Button", "save"}));
    EXPECT_EQ(f.Saves().back()["tutorialEnd"], true);
    f.Forget();

    // Closing an already hidden window saves again (its button is hidden with it: the command).
    f.menu->TouchButton("CloseTutorial");
    EXPECT_EQ(Outputs(f), (std::vector<std::string>{"sound sound_Button", "sound sound_Button", "save"}));
    f.Forget();

    f.ClickUi(*f.tutorialButton);
    EXPECT_TRUE(f.tutorial->activeSelf());
    EXPECT_EQ(Outputs(f), (std::vector<std::string>{"sound sound_Button", "sound sound_Button"}));
    // Opening the window again leaves the flag set, so it will not open by itself at the next
    // start.
    EXPECT_TRUE(f.data->tutorialEnd);
}

TEST(MenuUITest, PlayGameStartsTheRunInOrderWithTheSelectedCharacter) {
    // A price of 0 makes character 2 playable at once, and picking it shows that the run takes the
    // selected character and not the first.
    MenuFixture f({.priceB = 0});
    f.ClickUi(*f.nextButton);
    // A leftover amount on the HUD, so the "0" expected below proves that the run start resets it.
    f.hudMoney->SetText("55");
    f.Forget();

    f.ClickUi(*f.playButton);
    // The order counts: the button sound comes first, then the play event, the request for a
    // rewarded ad and the scene sound.
    EXPECT_EQ(Outputs(f), (std::vector<std::string>{"sound sound_Button", "analytics play_quantity",
                                                    "ad request rewarded 0", "sound sound_ChangeScene"}));
    const auto played = f.Events("analytics");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]["params"], (menu_test::Json{{"Player", "Player2"}}));
    // The run is set up at once, before either slide has moved.
    EXPECT_EQ(f.gm->Player().get(), f.players[1]);
    EXPECT_EQ(f.hudMoney->text, "0");
    EXPECT_EQ(f.menuGroup->localPosition.y, 0);

    // The music eases to its run mood.
    f.w.Seconds(0.3);
    EXPECT_NEAR(f.audio->audioBGM->pitch(), 1.0f, 1e-4f);
    EXPECT_NEAR(f.audio->audioBGM->volume(), f.audio->bgmVolMax, 1e-4f);
}

TEST(MenuUITest, TheFirstObjectDropsWhenTheHudHasArrived) {
    MenuFixture f;
    f.ClickUi(*f.playButton);
    // Drops what the press itself recorded, so the events below come from the slide and its end.
    f.Forget();
    // 0.1 s of delay and 0.1 s of slide: twelve frames at 60 Hz after the press frame.
    f.w.Frames(11);
    EXPECT_TRUE(f.Events("spawn").empty());
    EXPECT_GT(f.hudGroup->localPosition.y, 0);
    EXPECT_LT(f.menuGroup->localPosition.y, 0);
    EXPECT_GT(f.menuGroup->localPosition.y, -2688);

    // The twelfth frame ends both slides exactly at their targets and drops the object in that
    // same frame.
    f.w.Frames(1);
    EXPECT_EQ(f.hudGroup->localPosition.y, 0);
    EXPECT_EQ(f.menuGroup->localPosition.y, -2688);
    EXPECT_EQ(Outputs(f), (std::vector<std::string>{"spawn", "sound sound_Drink"}));
    EXPECT_EQ(f.gm->Player().get(), f.players[0]);
    // The play event was sent with the press and forgotten above; none may follow when the slide
    // ends.
    EXPECT_EQ(f.Events("analytics").size(), 0u);
}

TEST(MenuUITest, ThePlayButtonOfAnAvailableCharacterStartsARun) {
    MenuFixture f;
    // Press and release are sent separately here, and the pair must start one run, not two.
    f.Press(*f.playButton);
    f.Release(*f.playButton);
    EXPECT_EQ(f.Events("analytics").size(), 1u);
    EXPECT_EQ(f.Events("analytics")[0]["params"]["Player"], "Player1");
    // 0.25 s are fifteen frames at 60 Hz, a little more than the twelve the slide and the drop
    // need.
    f.w.Seconds(0.25);
    EXPECT_EQ(f.hudGroup->localPosition.y, 0);
    EXPECT_EQ(f.Events("spawn").size(), 1u);
}

TEST(MenuUITest, UpdateUIShowsTheRecordAsItIsNow) {
    MenuFixture f({.bank = 40, .priceB = 30});
    f.ClickUi(*f.nextButton);
    ASSERT_TRUE(f.ShowsLocked());
    // What a run and a payment elsewhere leave behind before the menu slides back in.
    f.data->money = 95;
    f.data->character_B_AlreadySpenty = 30;
    f.menu->UpdateUI();
    EXPECT_EQ(f.bank->text, "95");
    EXPECT_TRUE(f.ShowsAvailable());
    // The refresh keeps the selection on character 2 and does not go back to the first.
    EXPECT_EQ(f.MarkerAlphas(), (std::array<float, 3>{0.2f, 1, 0.2f}));
}

}  // namespace
