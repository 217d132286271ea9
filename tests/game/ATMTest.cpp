// The ATM under the play button: holding it pays a locked character's price from the bank,
// one coin per tick, saving on release, when the bank runs out and when the price is reached.
#include <climits>

#include "MenuFixture.h"

namespace {

using menu_test::MenuFixture;
using menu_test::MenuOptions;

// Selects character 2, shows it for a frame and forgets what that played.
void SelectCharacter2(MenuFixture& f) {
    f.ClickUi(*f.nextButton);
    f.w.Frames(1);
    f.Forget();
}

// Frames (after the press frame) in which the amount paid for character 2 went up.
std::vector<int> HoldAndWatchCoins(MenuFixture& f, int frames) {
    // Records frames and not coins: two coins paid within one frame would give one entry, so a
    // list of 30 for a price of 30 also shows that they were paid one at a time.
    std::vector<int> coinFrames;
    int paid = f.data->character_B_AlreadySpenty;
    for (int i = 1; i <= frames; ++i) {
        f.w.Frames(1);
        if (f.data->character_B_AlreadySpenty != paid) coinFrames.push_back(i);
        paid = f.data->character_B_AlreadySpenty;
    }
    return coinFrames;
}

TEST(ATMTest, HoldingPaysThePriceAtTheQuickeningPaceThenUnlocks) {
    MenuFixture f({.bank = 100, .priceB = 30});
    SelectCharacter2(f);
    ASSERT_TRUE(f.ShowsLocked());
    EXPECT_EQ(f.coinText->text, "30");

    f.Press(*f.atm);
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"sound_RunScore"});
    EXPECT_TRUE(f.coins->isPlaying());
    // The last coin is due in frame 78, so 100 frames also leave time to see that payment stops
    // there.
    const std::vector<int> coinFrames = HoldAndWatchCoins(f, 100);

    // One frame to begin, then waits of 0.05 s, 0.049 s ... 0.021 s, each rounded up to
    // whole frames at 60 Hz: 17 of three frames (0.050 to 0.034 s) and 13 of two.
    ASSERT_EQ(coinFrames.size(), 30u);
    // 0.05 s is exactly three frames, after the one frame in which the payment begins. Two frames
    // last 0.0333 s, so the wait of 0.033 s is the first to fit in two.
    EXPECT_EQ(coinFrames.front(), 1 + 3);
    EXPECT_EQ(coinFrames[16], 1 + 17 * 3);
    EXPECT_EQ(coinFrames.back(), 1 + 17 * 3 + 13 * 2);

    EXPECT_EQ(f.data->money, 70);
    EXPECT_EQ(f.bank->text, "70");
    EXPECT_TRUE(f.ShowsAvailable());
    EXPECT_FALSE(f.coins->isPlaying());
    EXPECT_EQ(f.playButton->transform().localPosition, f.playButtonRest);
    // One vibration per coin.
    EXPECT_EQ(f.Count("haptic"), 30);
    const auto saves = f.Saves();
    // The button is still held here, so this save comes from reaching the price and not from a
    // release.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["money"], 70);
    EXPECT_EQ(saves[0]["character_B_AlreadySpenty"], 30);
    EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_RunScore", "sound_Button"}));
    // The counting sound has to be stopped explicitly, and once.
    ASSERT_EQ(f.Count("sound_stop"), 1);
    EXPECT_EQ(f.Events("sound_stop")[0]["name"], "sound_RunScore");
}

TEST(ATMTest, TheBankRunningOutStopsThePaymentAndSaves) {
    for (const bool shock : {true, false}) {
        SCOPED_TRACE(shock ? "vibration on" : "vibration off");
        // 10 of 30 is already paid, so 20 remains; the five coins in the bank bring that down to
        // 15.
        MenuFixture f({.bank = 5, .priceB = 30, .paidB = 10, .shockSW = shock});
        SelectCharacter2(f);
        EXPECT_EQ(f.coinText->text, "20");

        f.Press(*f.atm);
        EXPECT_EQ(HoldAndWatchCoins(f, 60).size(), 5u);

        EXPECT_EQ(f.coinText->text, "15");
        EXPECT_EQ(f.bank->text, "0");
        EXPECT_TRUE(f.ShowsLocked());
        EXPECT_FALSE(f.coins->isPlaying());
        // The vibration setting changes the haptic events and nothing else: the coins, the texts
        // and the save are the same in both rounds.
        EXPECT_EQ(f.Count("haptic"), shock ? 5 : 0);
        auto saves = f.Saves();
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0]["money"], 0);
        EXPECT_EQ(saves[0]["character_B_AlreadySpenty"], 15);

        // Releasing afterwards runs the stop step once more.
        f.Release(*f.atm);
        EXPECT_EQ(f.Saves().size(), 2u);
        EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_RunScore", "sound_Button", "sound_Button"}));
        // The extra stop step saves and plays its sound again, but must not move any money.
        EXPECT_EQ(f.data->character_B_AlreadySpenty, 15);
    }
}

TEST(ATMTest, TheLastCoinOfThePriceUnlocksEvenWhenItEmptiesTheBank) {
    // The ten coins in the bank are exactly the ten still owed, so both reasons to stop arrive
    // with the same coin. Reaching the price must win, or a fully paid character would stay
    // locked.
    MenuFixture f({.bank = 10, .priceB = 30, .paidB = 20});
    SelectCharacter2(f);
    f.Press(*f.atm);
    EXPECT_EQ(HoldAndWatchCoins(f, 60).size(), 10u);
    EXPECT_EQ(f.data->money, 0);
    EXPECT_TRUE(f.ShowsAvailable());
    EXPECT_EQ(f.Saves().back()["character_B_AlreadySpenty"], 30);
}

TEST(ATMTest, ReleasingBeforeTheFirstCoinPaysNothingButSaves) {
    MenuFixture f({.bank = 100, .priceB = 30, .paidB = 4});
    SelectCharacter2(f);
    f.Press(*f.atm);
    // The shake moves the play button while the ATM is held.
    bool shaken = false;
    // Looks at each frame because a single sample could catch the shake at its rest position.
    for (int i = 0; i < 2; ++i) {
        f.w.Frames(1);
        shaken = shaken || !(f.playButton->transform().localPosition == f.playButtonRest);
    }
    EXPECT_TRUE(shaken);
    f.Release(*f.atm);  // the third frame after the press; the first coin was due in the fourth

    // Long enough for several coins, had the pending wait survived the release.
    f.w.Frames(30);
    EXPECT_EQ(f.data->money, 100);
    EXPECT_EQ(f.data->character_B_AlreadySpenty, 4);
    EXPECT_EQ(f.coinText->text, "26");
    EXPECT_TRUE(f.ShowsLocked());
    EXPECT_EQ(f.playButton->transform().localPosition, f.playButtonRest);
    EXPECT_FALSE(f.coins->isPlaying());
    // The release saves even though nothing changed.
    ASSERT_EQ(f.Saves().size(), 1u);
    EXPECT_EQ(f.Saves()[0]["money"], 100);
    EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_RunScore", "sound_Button"}));
    EXPECT_EQ(f.Count("sound_stop"), 1);
}

TEST(ATMTest, AnEmptyBankOnlyPlaysTheButtonSoundAndTheReleaseStillSaves) {
    MenuFixture f({.bank = 0, .priceB = 30});
    SelectCharacter2(f);
    f.Press(*f.atm);
    f.w.Frames(10);
    // The counting sound is absent because no payment starts with an empty bank.
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"sound_Button"});
    EXPECT_FALSE(f.coins->isPlaying());
    EXPECT_TRUE(f.Saves().empty());

    f.Release(*f.atm);
    EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"sound_Button", "sound_Button"}));
    ASSERT_EQ(f.Saves().size(), 1u);
    EXPECT_EQ(f.Saves()[0]["character_B_AlreadySpenty"], 0);
    EXPECT_TRUE(f.ShowsLocked());
}

TEST(ATMTest, ASecondPressWhilePayingIsRefused) {
    MenuFixture f({.bank = 100, .priceB = 30});
    SelectCharacter2(f);
    f.Press(*f.atm);
    f.w.Frames(10);
    // A second finger on the ATM while the first still holds it.
    f.unlock->TouchATM_Down();
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"sound_RunScore"});

    for (int i = 0; i < 80; ++i) {
        f.w.Frames(1);
        // A coin moves from the bank to the character, so the sum stays at 100 after every frame.
        // A second payment running alongside could break that.
        ASSERT_EQ(f.data->money + f.data->character_B_AlreadySpenty, 100) << "a coin paid twice or lost";
    }
    EXPECT_EQ(f.data->money, 70);
    EXPECT_TRUE(f.ShowsAvailable());
    // 10 + 80 frames pass the 78 that the payment takes, so the price is reached within the loop
    // and gives the one save.
    EXPECT_EQ(f.Saves().size(), 1u);
}

TEST(ATMTest, APaymentNeverTakesTheBankBelowZero) {
    MenuFixture f({.bank = 50, .priceB = 30});
    SelectCharacter2(f);
    f.Press(*f.atm);
    f.w.Frames(2);
    f.data->money = 0;  // spent elsewhere while the first coin was being waited for
    // The bank was full enough at the press, so it has to be looked at again when the coin falls
    // due; otherwise this coin would take it to -1.
    f.w.Frames(10);
    EXPECT_EQ(f.data->money, 0);
    EXPECT_EQ(f.data->character_B_AlreadySpenty, 0);
    EXPECT_FALSE(f.coins->isPlaying());
    ASSERT_EQ(f.Saves().size(), 1u);
    EXPECT_EQ(f.Saves()[0]["money"], 0);
}

TEST(ATMTest, TheShownStateFollowsPriceAndAmountPaid) {
    struct Case {
        const char* name;
        int price, paid;
        bool locked;
        const char* remaining;
    };
    // A character is available once the amount paid reaches the price, and a price of 0 is enough
    // by itself: with -5 paid, the comparison alone would leave it locked. The last row needs
    // 2147483647 + 1, which does not fit in a 32-bit int, so the remainder must be computed in a
    // wider type.
    const Case cases[] = {
        {"nothing paid", 30, 0, true, "30"},
        {"partly paid", 30, 29, true, "1"},
        {"fully paid", 30, 30, false, ""},
        {"overpaid after a price cut", 30, 45, false, ""},
        {"free", 0, 0, false, ""},
        {"free, tampered amount paid", 0, -5, false, ""},
        {"the largest price, tampered amount paid", INT_MAX, -1, true, "2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f({.bank = 10, .priceB = 5, .priceC = c.price, .paidC = c.paid});
        // Going back from the first character wraps round to the third, whose price and amount the
        // case sets.
        f.ClickUi(*f.previousButton);  // 1 -> 3
        ASSERT_EQ(f.menu->GetNowSelectStage(), 3);
        EXPECT_EQ(f.ShowsLocked(), c.locked);
        EXPECT_EQ(f.ShowsAvailable(), !c.locked);
        if (c.locked) {
            EXPECT_EQ(f.coinText->text, c.remaining);
        }
    }
}

TEST(ATMTest, CharacterOneIsAlwaysAvailable) {
    MenuFixture f({.bank = 10, .priceB = 30});
    EXPECT_TRUE(f.ShowsAvailable());
    f.ClickUi(*f.nextButton);
    EXPECT_TRUE(f.ShowsLocked());
    f.ClickUi(*f.previousButton);
    EXPECT_EQ(f.menu->GetNowSelectStage(), 1);
    EXPECT_TRUE(f.ShowsAvailable());
    // Visiting the locked character changes the play button and brings up the ATM, so coming back
    // has to undo all of that.
    EXPECT_EQ(f.playImage->color, engine::Color::White());
    EXPECT_TRUE(f.playControl->isTrigger);
    EXPECT_FALSE(f.coinIcon->activeSelf());
    EXPECT_FALSE(f.atm->activeSelf());
}

TEST(ATMTest, ALockedPlayButtonStartsNoRun) {
    MenuFixture f({.bank = 10, .priceB = 30});
    f.ClickUi(*f.nextButton);
    f.w.Frames(1);
    f.Forget();
    f.Press(*f.playButton);
    f.Release(*f.playButton);
    // Gives a wrongly started run time to show itself as an event, a sound or a moved menu.
    f.w.Frames(20);
    EXPECT_TRUE(f.Events("analytics").empty());
    EXPECT_TRUE(f.Sounds().empty());
    EXPECT_EQ(f.menuGroup->localPosition.y, 0);
}

}  // namespace
