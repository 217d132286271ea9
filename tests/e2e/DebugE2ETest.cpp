// The developer switches of the binary, headless: the stress scene's rate reaches the trace,
// and the debug scene joins the start without drawing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

TEST(DebugSwitches, TheStressSceneLogsItsRateEveryFrameIntoTheTrace) {
    const auto dir = e2e::TempDir("stress");
    const auto trace = dir / "t.jsonl";
    const e2e::Result r = e2e::Run("--headless --scene Stress --frames 40 --trace " + trace.string() +
                                   " --save-dir " + (dir / "save").string());
    ASSERT_EQ(r.status, 0) << r.output;
    // With one log a frame, 31 zeros in 40 frames leave nine that carry a rate.
    int zeros = 0;
    double rate = 0;
    for (const auto& e : e2e::ReadTrace(trace, "log")) {
        if (e["level"] != "debug") continue;
        const std::string text = e["text"];
        // The text must be a bare number: stod throws on a debug line that starts with anything
        // else. The last nonzero value is the one kept, and if there is none, rate stays 0 and
        // fails the check against 62.
        if (text == "0")
            ++zeros;
        else
            rate = std::stod(text);
    }
    EXPECT_EQ(zeros, 31);
    EXPECT_NEAR(rate, 62, 1);
    // Holds for every scene event, not only loads, so no other scene may show up in the trace.
    for (const auto& e : e2e::ReadTrace(trace, "scene")) EXPECT_EQ(e["name"], "Stress") << e.dump();
}

TEST(DebugSwitches, DebugAddsItsSceneBeforeTheStartAndF1IsHarmlessHeadless) {
    const auto dir = e2e::TempDir("debug");
    // Both presses fall well inside the 2 s run, so the exit status covers what they do.
    std::ofstream(dir / "in.txt") << "0.5 key F1\n1.0 key F1\n";
    const auto trace = dir / "t.jsonl";
    const e2e::Result r = e2e::Run("--headless --debug --seconds 2 --input " + (dir / "in.txt").string() +
                                   " --trace " + trace.string() + " --save-dir " + (dir / "save").string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> loaded;
    for (const auto& e : e2e::ReadTrace(trace, "scene"))
        if (e["op"] == "load") loaded.push_back(e["name"]);
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.front(), "Debug");
    // As the first load is Debug, finding Boot anywhere means it came later.
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Boot"), loaded.end());
}
