// Keys in an --input script play the binary as a person at a keyboard would: they reach the
// game as the presses a finger makes, so what the game does is what a finger would make it do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

TEST(ScriptedKeys, CloseTheTutorialStartARunPauseAndResumeIt) {
    const auto dir = e2e::TempDir("keys");
    // A first start: the opening, then the menu with how to play (about 24 s in).
    std::ofstream(dir / "in.txt") << "26 key Return    # Got it\n"
                                     "27.5 key space   # Play\n"
                                     "28.5 key Escape  # pause\n"
                                     "29.2 keydown Escape\n"
                                     "29.3 keyup Escape  # resume\n";
    const auto trace = dir / "t.jsonl";
    const e2e::Result r =
        e2e::Run("--headless --seed 3 --seconds 30 --input " + (dir / "in.txt").string() + " --trace " +
                     trace.string() + " --save-dir " + (dir / "save").string(),
                 120);
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<double> tutorialClosed;
    for (const auto& e : e2e::ReadTrace(trace, "pref")) {
        if (e["key"] != "saveFile") continue;
        if (nlohmann::json::parse(e["value"].get<std::string>())["tutorialEnd"] == true)
            tutorialClosed.push_back(e["real"]);
    }
    ASSERT_FALSE(tutorialClosed.empty());
    EXPECT_NEAR(tutorialClosed.front(), 26, 0.02);

    std::vector<double> played;
    for (const auto& e : e2e::ReadTrace(trace, "analytics"))
        if (e["name"] == "play_quantity") played.push_back(e["real"]);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NEAR(played[0], 27.5, 0.02);

    // The pause control's press pauses at once; Resume's release, after its window's zoom.
    std::vector<std::pair<double, double>> scales;
    for (const auto& e : e2e::ReadTrace(trace, "time_scale")) scales.emplace_back(e["real"], e["value"]);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NEAR(scales[0].first, 28.5, 0.02);
    EXPECT_EQ(scales[0].second, 0);
    EXPECT_GE(scales[1].first, 29.3 - 0.01);
    EXPECT_EQ(scales[1].second, 1);
}
