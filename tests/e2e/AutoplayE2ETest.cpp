/*
 * Runs the real program with its bot playing, then judges the session by the files it leaves. Each
 * test starts the binary with a trace file and a save folder of its own and requires exit status 0
 * before reading either. The trace tells what happened during the runs, and the saved record tells
 * what was kept. The sums rest on 10 coins for each right answer.
 */
#include <gtest/gtest.h>

#include <map>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace {

// The record is JSON held as a string inside the preferences JSON, so it is parsed twice. A
// missing file or key makes this throw, which fails the test.
nlohmann::json SavedRecord(const std::filesystem::path& saveDir) {
    const auto prefs = nlohmann::json::parse(e2e::ReadFile(saveDir / "preferences.json"));
    return nlohmann::json::parse(prefs.at("saveFile").get<std::string>());
}

// Keeps the trace's order, so entry 0 is the first such event of the session.
std::vector<nlohmann::json> Analytics(const std::filesystem::path& trace, std::string_view name) {
    std::vector<nlohmann::json> found;
    for (auto& e : e2e::ReadTrace(trace, "analytics"))
        if (e["name"] == name) found.push_back(e);
    return found;
}

}  // namespace

TEST(Autoplay, ThreeRunsOfFiveObjectsLeaveARecordThatAddsUp) {
    const auto dir = e2e::TempDir("autoplay3");
    const auto trace = dir / "t.jsonl";
    const e2e::Result r = e2e::Run("--headless --autoplay --autoplay-miss 5 --runs 3 --seed 7 --trace " +
                                   trace.string() + " --save-dir " + (dir / "d").string());
    ASSERT_EQ(r.status, 0) << r.output;

    const auto ends = Analytics(trace, "play_player1_qty");
    ASSERT_EQ(ends.size(), 3u);
    // The object answered wrongly counts as played: four right answers and one miss make 5. Three
    // such runs give the 15 spawns below.
    for (const auto& e : ends) EXPECT_EQ(e["params"]["PlayQty"], 5);
    EXPECT_EQ(Analytics(trace, "play_quantity").size(), 3u);
    const auto earned = Analytics(trace, "earn_virtual_currency");
    ASSERT_EQ(earned.size(), 3u);
    for (const auto& e : earned) EXPECT_EQ(e["params"]["value"], 40.0);
    EXPECT_EQ(e2e::ReadTrace(trace, "spawn").size(), 15u);

    // Four right answers a run, banked three times.
    const auto record = SavedRecord(dir / "d");
    EXPECT_EQ(record["money"], 120);
    EXPECT_EQ(record["bestMoney"], 40);
}

// Anything in the trace that depends on the clock, the save path or unseeded chance breaks this
// test, since the files are compared byte for byte.
TEST(Autoplay, TheSameSeedAndInputReplayTheSameTrace) {
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        const auto dir = e2e::TempDir("replay" + std::to_string(i));
        const auto trace = dir / "t.jsonl";
        const e2e::Result r = e2e::Run("--headless --autoplay --autoplay-miss 4 --runs 2 --seed 11 --trace " +
                                       trace.string() + " --save-dir " + (dir / "d").string());
        ASSERT_EQ(r.status, 0) << r.output;
        traces[i] = e2e::ReadFile(trace);
    }
    // Two empty traces would be equal as well, so this keeps the comparison from passing on
    // nothing.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(Autoplay, WatchingTheAdvertDoublesEachRunOnce) {
    const auto dir = e2e::TempDir("autoplayads");
    const auto trace = dir / "t.jsonl";
    const e2e::Result r =
        e2e::Run("--headless --autoplay --autoplay-miss 5 --autoplay-ads --runs 5 --seed 3 --trace " +
                 trace.string() + " --save-dir " + (dir / "d").string());
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_EQ(Analytics(trace, "play_quantity").size(), 5u);
    EXPECT_EQ(Analytics(trace, "earn_virtual_currency").size(), 5u);
    std::map<std::string, int> rewarded;
    for (const auto& e : e2e::ReadTrace(trace, "ad"))
        if (e["format"] == "rewarded")
            ++rewarded[e["op"].get<std::string>() + ":" + e["event"].get<std::string>()];
    // The key is the operation, a colon and the event, and nothing follows the colon when the
    // event is empty. A key that never occurred reads as 0 and fails the check.
    EXPECT_EQ(rewarded["request:"], 5);
    EXPECT_EQ(rewarded["show:"], 5);
    const auto record = SavedRecord(dir / "d");
    // 40 a run, banked once at the end of the count and once more by the advert.
    EXPECT_EQ(record["money"], 400);
    // The advert adds to the money but not to the best run, which stays at 40.
    EXPECT_EQ(record["bestMoney"], 40);
}

TEST(Autoplay, LeavingAnObjectIdleEndsTheRunOnItsTimeOut) {
    const auto dir = e2e::TempDir("idle");
    const auto trace = dir / "t.jsonl";
    const e2e::Result r = e2e::Run("--headless --autoplay --autoplay-idle 2 --runs 1 --seed 5 --trace " +
                                   trace.string() + " --save-dir " + (dir / "d").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto ends = Analytics(trace, "play_player1_qty");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["params"]["PlayQty"], 2);
    bool timedOut = false;
    // Other triggers are in the trace too, so one match among them is enough.
    for (const auto& t : e2e::ReadTrace(trace, "trigger")) timedOut |= t["name"] == "Fail_TimeClose";
    EXPECT_TRUE(timedOut);
    // The first object was answered for 10 coins, and the second was left until its time ran out.
    EXPECT_EQ(SavedRecord(dir / "d")["money"], 10);
}
