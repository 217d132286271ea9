// The result window: count, banking, the double-money advert and the way home.
#include <algorithm>
#include <climits>

#include "engine/sdk/ads/AdNetwork.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "tests/game/RunFixture.h"

using namespace game_test;

namespace {

// Plays a run that banks `rights` answers, then lets the result window open. Returns with the
// opening zoom just finished (the count starts with the next frame).
void EndRun(RunFixture& f, int rights) {
    // Has to be on before the lines of interest are logged, as Logged reads them from the trace.
    f.w.engine->trace.CaptureLog(true);
    f.StartRun();
    if (rights > 0) {
        f.AnswerRight(rights);
        // The wrong answer needs an object to be given to, and after right answers the next one
        // has still to drop.
        f.UntilNextObject();
    }
    f.Answer(false);
    f.RunUntil([&] { return f.end->gameObject().activeSelf(); }, 120);
    f.RunUntil([&] { return f.end->transform().localScale == Vec3::One(); }, 30);
}

// The save is itself JSON inside the pref's string, hence the parse. A later save replaces an
// earlier one, and with none on record the result is null.
Json LastSave(const RunFixture& f) {
    Json last;
    for (const Json& e : f.Events("pref"))
        if (e["key"] == "saveFile") last = Json::parse(e["value"].get<std::string>());
    return last;
}

std::vector<Json> Earnings(const RunFixture& f) {
    return f.Analytics("earn_virtual_currency");
}

int Logged(const RunFixture& f, std::string_view text) {
    int n = 0;
    for (const Json& e : f.Events("log"))
        if (e["text"] == text) ++n;
    return n;
}

// The double-money button is up: full size, or beyond it while it pulses.
bool Offered(const RunFixture& f) {
    return f.adsButton->transform().localScale.x >= 1;
}

// Frames until the advert has been shown (the game's input is blocked meanwhile).
void UntilAdvertShows(RunFixture& f) {
    f.RunUntil([&] { return engine::sdk::AdNetwork::FullScreenShowing(f.w.engine->sdk()); }, 30);
}

// Escape closes the advert both after its countdown and before it has run out.
void CloseAdvert(RunFixture& f) {
    f.w.backend->QueueKey("Escape");
    f.RunUntil([&] { return !engine::sdk::AdNetwork::FullScreenShowing(f.w.engine->sdk()); }, 30);
}

}  // namespace

TEST(ResultWindow, ARunWithMoneyCountsBanksAndOffersOnItsTimeline) {
    // A right answer is worth 10, so three turn a bank of 100 into 130 and beat the best of 5 with
    // 30.
    RunFixture f({.bank = 100, .bestMoney = 5});
    EndRun(f, 3);
    EXPECT_EQ(f.endMoney->text, "0");
    EXPECT_EQ(f.endBest->text, "Best 5");
    EXPECT_EQ(f.drinkMask->transform().localPosition, (Vec3{0, -2, 0}));
    EXPECT_EQ(f.adsButton->transform().localScale, Vec3{});
    EXPECT_EQ(f.goHomeButton->transform().localScale, Vec3{});
    EXPECT_FALSE(UiLib::isTrigger);

    std::vector<int> counted;
    // 59 frames are one short of the second the count takes, so nothing may be saved yet and the
    // total is not reached.
    for (int i = 0; i < 59; ++i) {
        f.w.Frames(1);
        counted.push_back(std::stoi(f.endMoney->text));
    }
    EXPECT_EQ(f.Saves(), 0);
    EXPECT_LT(counted.back(), 30);
    EXPECT_GT(counted[30], 0);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    f.w.Frames(1);  // 1 s: counted, banked with the best in one save, reported, gate open
    EXPECT_EQ(f.endMoney->text, "30");
    ASSERT_EQ(f.Saves(), 1);
    EXPECT_EQ(LastSave(f)["money"], 130);
    EXPECT_EQ(LastSave(f)["bestMoney"], 30);
    ASSERT_EQ(Earnings(f).size(), 1u);
    EXPECT_EQ(Earnings(f)[0]["params"], (Json{{"virtual_currency_name", "Money"}, {"value", 30.0}}));
    EXPECT_TRUE(UiLib::isTrigger);
    // The label keeps the best from before the run, though 30 is already saved.
    EXPECT_EQ(f.endBest->text, "Best 5");

    f.w.Frames(11);
    EXPECT_NE(f.adsButton->transform().localScale, Vec3::One());
    f.w.Frames(1);  // 1.2 s
    EXPECT_EQ(f.adsButton->transform().localScale, Vec3::One());
    auto* pulse = f.adsButton->gameObject().GetComponent<engine::TweenAnimation>();
    // The mask goes from -2 to -5.5 in 90 frames, so after 45 it is at the midpoint, -3.75.
    f.w.Frames(45);  // halfway down, linearly
    EXPECT_NEAR(f.drinkMask->transform().localPosition.y, -3.75f, 0.01f);
    EXPECT_TRUE(pulse->tween().IsPlaying());
    f.w.Frames(45);  // 2.7 s
    EXPECT_EQ(f.drinkMask->transform().localPosition.y, -5.5f);
    // The pulse stops as the mask arrives, and only then does the home button grow in, over 12
    // frames.
    EXPECT_FALSE(pulse->tween().IsPlaying());
    EXPECT_EQ(f.goHomeButton->transform().localScale, Vec3{});
    f.w.Frames(11);
    EXPECT_NE(f.goHomeButton->transform().localScale, Vec3::One());
    f.w.Frames(1);  // 2.9 s
    EXPECT_EQ(f.goHomeButton->transform().localScale, Vec3::One());
    EXPECT_TRUE(Offered(f));  // still on offer, its pulse held where it stopped
    const Vec3 held = f.adsButton->transform().localScale;
    f.w.Seconds(1);
    EXPECT_EQ(f.adsButton->transform().localScale, held);
    EXPECT_EQ(f.Saves(), 1);
}

TEST(ResultWindow, ARunWithNothingShowsNoCountNoOfferAndStillReports) {
    RunFixture f({.bank = 70, .bestMoney = 20});
    EndRun(f, 0);  // nothing to count: banked as the zoom ends
    EXPECT_EQ(f.endMoney->text, "0");
    ASSERT_EQ(f.Saves(), 1);
    // Nothing was earned and the figures are as before, but the save and the report with 0 are
    // made all the same.
    EXPECT_EQ(LastSave(f)["money"], 70);
    EXPECT_EQ(LastSave(f)["bestMoney"], 20);
    ASSERT_EQ(Earnings(f).size(), 1u);
    EXPECT_EQ(Earnings(f)[0]["params"]["value"], 0.0);
    EXPECT_TRUE(UiLib::isTrigger);
    f.w.Frames(11);
    EXPECT_NE(f.goHomeButton->transform().localScale, Vec3::One());
    f.w.Frames(1);  // 0.2 s after the gate opened
    EXPECT_EQ(f.goHomeButton->transform().localScale, Vec3::One());
    // With money to show, the offer would be up within this time; with nothing to double it stays
    // at zero size.
    f.w.Seconds(3);
    EXPECT_EQ(f.adsButton->transform().localScale, Vec3{});
    EXPECT_EQ(f.drinkMask->transform().localPosition.y, -2);
    EXPECT_EQ(f.endMoney->text, "0");
}

TEST(ResultWindow, TheBestRunOnlyEverRises) {
    struct Case {
        int rights, best, expected;
    };
    // A run of 10 against 50 leaves 50, 20 against 20 leaves 20, and 20 against 19 raises the best
    // to 20.
    for (const Case c : {Case{1, 50, 50}, Case{2, 20, 20}, Case{2, 19, 20}}) {
        SCOPED_TRACE(c.best);
        RunFixture f({.bestMoney = c.best});
        EndRun(f, c.rights);
        // Past the 1 s count, at whose end the money is banked.
        f.w.Seconds(1.1);
        EXPECT_EQ(f.data->bestMoney, c.expected);
        EXPECT_EQ(f.endBest->text, "Best " + std::to_string(c.best));
    }
}

TEST(ResultWindow, TheBankHoldsAtItsLargestValueInsteadOfWrapping) {
    // Adding 10 to a bank 5 below the limit would overflow an int, so the sum has to be capped.
    RunFixture f({.bank = INT_MAX - 5});
    EndRun(f, 1);
    f.w.Seconds(1.1);
    EXPECT_EQ(f.data->money, INT_MAX);
    EXPECT_EQ(LastSave(f)["money"], INT_MAX);
}

TEST(ResultWindow, OneShowingDoublesOnceHoweverOftenItWasPressedBeforeItLoaded) {
    RunFixture f({.bank = 100});
    EndRun(f, 3);
    f.w.Seconds(1.25);  // offer on screen
    ASSERT_TRUE(Offered(f));
    f.ads->Request_Rewarded(0);  // a fresh advert, still loading
    for (int i = 0; i < 3; ++i) f.ClickUi(*f.adsButton);
    // Each press on an advert still loading logs a line and is then forgotten; none of them is
    // held back to pay later.
    EXPECT_EQ(Logged(f, "Reward based video ad is not ready yet:adID=0"), 3);
    EXPECT_TRUE(Offered(f));
    f.w.Seconds(1.2);
    f.ClickUi(*f.adsButton);
    UntilAdvertShows(f);
    // Staying past the countdown earns the reward; the next test closes the advert after 1 s and
    // gets none.
    f.w.Seconds(engine::sdk::RewardedAd::kCountdownSeconds + 0.2);
    CloseAdvert(f);
    // The offer shrinks away before the second count starts, and the gate stays closed until that
    // count is done.
    f.RunUntil([&] { return f.adsButton->transform().localScale == Vec3{}; }, 30);
    EXPECT_FALSE(UiLib::isTrigger);
    std::vector<int> counted;
    for (int i = 0; i < 70; ++i) {
        f.w.Frames(1);
        counted.push_back(std::stoi(f.endMoney->text));
    }
    // The count runs again from near 0 up to 60, but only the other 30 is added to the bank: 130
    // becomes 160. The saved best stays 30, as doubling does not raise it.
    EXPECT_LT(counted.front(), 10);
    EXPECT_EQ(counted.back(), 60);
    EXPECT_EQ(*std::max_element(counted.begin(), counted.end()), 60);
    EXPECT_TRUE(UiLib::isTrigger);
    EXPECT_EQ(f.data->money, 160);
    EXPECT_EQ(f.Saves(), 2);
    EXPECT_EQ(LastSave(f)["money"], 160);
    EXPECT_EQ(LastSave(f)["bestMoney"], 30);
    // "B" goes with the reward and "A" with the advert closing: an early close logs "A" alone.
    EXPECT_EQ(Logged(f, "B"), 1);
    EXPECT_EQ(Logged(f, "A"), 1);
    EXPECT_EQ(Earnings(f).size(), 1u);
    f.w.Seconds(3);
    EXPECT_EQ(f.data->money, 160);
}

TEST(ResultWindow, ClosingTheAdvertEarlyWithdrawsTheOfferAndPaysNothing) {
    RunFixture f({.bank = 100});
    EndRun(f, 3);
    f.w.Seconds(2.0);
    f.ClickUi(*f.adsButton);
    UntilAdvertShows(f);
    f.w.Seconds(1);
    CloseAdvert(f);
    f.w.Seconds(2);
    EXPECT_EQ(f.adsButton->transform().localScale, Vec3{});
    EXPECT_EQ(f.endMoney->text, "30");
    EXPECT_EQ(f.data->money, 130);
    // The one save is that of the count; the advert adds none.
    EXPECT_EQ(f.Saves(), 1);
    EXPECT_EQ(Logged(f, "B"), 0);
    EXPECT_EQ(Logged(f, "A"), 1);
    EXPECT_TRUE(UiLib::isTrigger);
    f.ClickUi(*f.goHomeButton);
    f.w.Seconds(0.3);
    EXPECT_EQ(f.menuGroup->localPosition.y, 0);
}

TEST(ResultWindow, WithoutAnAdvertThePressIsLoggedAndChangesNothing) {
    RunFixture f({.bank = 100});
    EndRun(f, 2);
    f.w.Seconds(1.25);
    // With no advert in the list, the press only logs a line and leaves the offer up.
    f.ads->rewardedAd.clear();
    f.ClickUi(*f.adsButton);
    f.w.Seconds(1);
    EXPECT_EQ(Logged(f, "GameUI_End: no rewarded advert to show"), 1);
    EXPECT_TRUE(Offered(f));
    EXPECT_EQ(f.data->money, 120);
    EXPECT_FALSE(engine::sdk::AdNetwork::FullScreenShowing(f.w.engine->sdk()));
}

TEST(ResultWindow, GoingHomeHidesTheWindowAndSlidesBothGroupsToRest) {
    RunFixture f({.bank = 100});
    EndRun(f, 3);
    f.w.Seconds(3);
    f.w.engine->trace.ClearRecorded();
    f.ClickUi(*f.goHomeButton);
    // The scene sound comes first, so the home handler has run by the time the button's own sound
    // plays.
    EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_ChangeScene", "sound_Button"}));
    EXPECT_EQ(f.Triggers(), (std::vector<std::string>{"Standby"}));
    EXPECT_FALSE(f.end->gameObject().activeSelf());
    EXPECT_FALSE(f.endAlpha->gameObject().activeSelf());
    // The menu shows the new bank at the press, before the slide is over.
    EXPECT_EQ(f.menu->money->text, "130");
    f.w.Frames(11);
    EXPECT_NE(f.menuGroup->localPosition.y, 0);
    f.w.Frames(1);  // 0.2 s after the press
    EXPECT_EQ(f.menuGroup->localPosition.y, 0);
    EXPECT_EQ(f.hud->mainGroupUI->localPosition.y, 2688);
    EXPECT_TRUE(UiLib::isTrigger);
    EXPECT_TRUE(f.Events("music").empty());  // the music already left its run mood
}
