// The binary played fast on a later start (tutorial closed, --seed 3): the menu is up at 4.3 s
// and the first object, a drink, lands at 7.48 s. A second swipe while it flies off, or a
// character change and a second Play while the run starts, are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace {

using Json = nlohmann::json;

// Runs 12 s of SCRIPT on a stored record with the tutorial closed; with PAIDB character 2 is
// paid for. Returns the trace.
std::vector<Json> PlayFast(const std::string& name, const std::string& script, bool paidB = false) {
    const auto dir = e2e::TempDir(name);
    std::filesystem::create_directories(dir / "save");
    const Json record{{"money", 0},
                      {"bestMoney", 0},
                      {"character_B_AlreadySpenty", paidB ? 300 : 0},
                      {"character_C_AlreadySpenty", 0},
                      {"version", "0.1.0"},
                      {"tutorialEnd", true},
                      {"language", ""},
                      {"bgmSW", true},
                      {"bgmValue", 0},
                      {"soundSW", true},
                      {"soundValue", 0},
                      {"shockSW", true}};
    std::ofstream(dir / "save" / "preferences.json") << Json{{"saveFile", record.dump()}}.dump();
    std::ofstream(dir / "in.txt") << script;
    const e2e::Result r =
        e2e::Run("--headless --seed 3 --seconds 12 --input " + (dir / "in.txt").string() + " --save-dir " +
                     (dir / "save").string() + " --trace " + (dir / "t.jsonl").string(),
                 60);
    EXPECT_EQ(r.status, 0) << r.output;
    return e2e::ReadTrace(dir / "t.jsonl");
}

int Count(const std::vector<Json>& trace, const char* kind, const char* field, const std::string& value,
          double after = 0) {
    int n = 0;
    for (const Json& e : trace) n += e["kind"] == kind && e.value(field, "") == value && e["t"] >= after;
    return n;
}

}  // namespace

TEST(QuickInputE2E, AnUpAgainWhileTheDrinkFliesOffScoresNothingMore) {
    const auto trace = PlayFast("twice", "5.0 tap PlayButton\n8.0 key Up\n8.083 key Up\n");
    EXPECT_EQ(Count(trace, "trigger", "name", "Succ_Drink"), 1);
    EXPECT_EQ(Count(trace, "sound", "name", "sound_Drink", 7.5), 1);
}

TEST(QuickInputE2E, AnUpAfterAWrongSwipeDoesNotUndoTheLostRun) {
    const auto trace = PlayFast("lost", "5.0 tap PlayButton\n8.0 key Left\n8.07 key Up\n");
    EXPECT_EQ(Count(trace, "trigger", "name", "Fail_Drink"), 1);
    EXPECT_EQ(Count(trace, "trigger", "name", "Succ_Drink"), 0);
    EXPECT_EQ(Count(trace, "analytics", "name", "play_player1_qty"), 1);
    int spawns = 0;
    for (const Json& e : trace) spawns += e["kind"] == "spawn";
    EXPECT_EQ(spawns, 1);
}

TEST(QuickInputE2E, NextRightAfterPlayLeavesTheRunAndItsReportToTheCharacterPlayed) {
    const auto trace = PlayFast("next", "5.0 tap PlayButton\n5.1 tap NextButton\n8.0 key Left\n");
    EXPECT_EQ(Count(trace, "analytics", "name", "play_player1_qty"), 1);
    EXPECT_EQ(Count(trace, "analytics", "name", "play_player2_qty"), 0);
    EXPECT_EQ(Count(trace, "sound", "name", "sound_ChangeScene", 5.05), 0);
}

TEST(QuickInputE2E, PlayNextPlayStartsOneRun) {
    for (const char* script : {"5.0 tap PlayButton\n5.05 tap NextButton\n5.1 tap PlayButton\n",
                               "5.0 key Return\n5.05 key Right\n5.1 key Return\n"}) {
        SCOPED_TRACE(script);
        const auto trace = PlayFast("again", script, true);
        int spawns = 0;
        for (const Json& e : trace) spawns += e["kind"] == "spawn";
        EXPECT_EQ(spawns, 1);
        EXPECT_EQ(Count(trace, "analytics", "name", "play_quantity"), 1);
        EXPECT_EQ(Count(trace, "trigger", "object", "Player02"), 1);  // its standby as the game starts
    }
}
