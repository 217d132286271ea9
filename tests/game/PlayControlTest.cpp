/*
 * Taps the play control of the booted game and counts the runs that follow from the recorded
 * events: spawns, the play_quantity report and rewarded advert requests. A second press during the
 * slide must add nothing, and after a trip home one press must start one run again. Forget has to
 * come before each counted stretch, since the counts cover whatever is on record.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/play/GameManager.h"
#include "tests/game/BootFixture.h"

using boot_test::BootFixture;
using boot_test::Stored;

namespace {
int RewardedRequests(const BootFixture& f) {
    int n = 0;
    for (const auto& e : f.Events("ad")) n += e["format"] == "rewarded" && e["op"] == "request";
    return n;
}
}  // namespace

TEST(PlayControl, ASecondPressDuringTheSlideStartsNoSecondRunAndThePauseControlStillWorks) {
    BootFixture f(Stored{});
    f.UntilMenu();
    f.Forget();
    f.Tap("PlayButton");
    f.world.Frames(5);
    f.Tap("PlayButton");  // 0.1 s later, while the groups slide
    f.world.Seconds(1);
    EXPECT_EQ(f.Count("spawn"), 1);
    EXPECT_EQ(f.Count("analytics", "name", "play_quantity"), 1);
    EXPECT_EQ(RewardedRequests(f), 1);

    f.Tap("PauseButton");
    f.world.Seconds(0.4);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(f.Find("PauseWindow"));

    // Home again, the menu's refresh gives the play control back: one press, one run.
    f.Tap("PauseWindow/HomeButton");
    f.world.Seconds(0.5);
    f.Forget();
    f.Tap("PlayButton");
    f.world.Seconds(1);
    EXPECT_EQ(f.Count("spawn"), 1);
    EXPECT_EQ(f.Count("analytics", "name", "play_quantity"), 1);
}
