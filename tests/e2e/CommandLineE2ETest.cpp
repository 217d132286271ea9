/*
 * Runs the real binary with different command lines and judges it from outside, by its exit
 * status, its printed output and the files it leaves. Status 2 stands for options or input refused
 * at the start, 3 for a tap that finds no target, 4 for a screenshot that was never taken. Each
 * test works in a folder from TempDir, and input scripts are written in full before the run that
 * reads them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace {

int CountLines(const std::string& text) {
    int lines = 0;
    // The comparison adds 0 or 1, so newlines are counted, not text: "a\nb" gives 1, and a last
    // line without its newline is left out.
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

TEST(CommandLine, BadOptionsExitTwoWithOneLine) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    // One unknown option, then three known ones with values they cannot take; a screenshot wants
    // time:path, as in 2:shot.png.
    for (Case c : {Case{"--frobnicate", "--frobnicate"}, Case{"--vsync maybe", "--vsync"},
                   Case{"--frames -3", "--frames"}, Case{"--screenshot nope", "--screenshot"}}) {
        const e2e::Result r = e2e::Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(CountLines(r.output), 1) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST(CommandLine, UnreadableInputLineStopsBeforeTheFirstFrame) {
    const auto dir = e2e::TempDir("input");
    const std::string trace = (dir / "t.jsonl").string();
    for (const char* line : {"1.0 pinch 3 4", "1.0 key Frob", "1.0 tap"}) {
        // The temporary stream closes at the end of the statement, so the script is on disk before
        // the run starts. The bad line comes third, after a comment and a valid click, so the
        // expected "in.txt:3:" shows that comment lines are counted too.
        std::ofstream(dir / "in.txt") << "# a comment\n0.5 click 100 200\n" << line << "\n";
        const e2e::Result r =
            e2e::Run("--headless --frames 5 --input " + (dir / "in.txt").string() + " --trace " + trace);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(CountLines(r.output), 1) << r.output;
        EXPECT_NE(r.output.find("in.txt:3:"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(trace)) << "no frame ran, so no trace was started";
    }
}

TEST(CommandLine, HeadlessRunWritesScreenshotAndTrace) {
    const auto dir = e2e::TempDir("shot");
    const std::string shot = (dir / "shot.png").string(), trace = (dir / "t.jsonl").string();
    const e2e::Result r = e2e::Run("--headless --seconds 3 --screenshot 2:" + shot + " --trace " + trace +
                                   " --save-dir " + (dir / "save").string());
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(shot));
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with one non-text byte and then the letters, hence the offset of 1. The
    // zeroed buffer makes a file that is too short fail here.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::ifstream lines(trace);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // A line that is not whole JSON makes parse throw, which fails the test.
        const auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j.contains("frame") && j.contains("t") && j.contains("real") && j.contains("kind"))
            << line;
        ++count;
    }
    // Without this, an empty trace would pass, since the loop would check nothing.
    EXPECT_GT(count, 0);
}

TEST(CommandLine, RunsQuitsOnceThePlayersRunIsOverAndTheMenuIsBack) {
    const auto dir = e2e::TempDir("runs");
    // Once the logo and the opening of a first start are over: close the tutorial, play,
    // pause, and go home from the pause window.
    std::ofstream(dir / "in.txt") << "25.0 tap TutorialWindow/Panel/CloseButton\n25.5 tap PlayButton\n"
                                     "27.5 tap PauseButton\n28.5 tap PauseWindow/HomeButton\n";
    // 40 s lies between going home at 28.5 s and the limit of 60 s, so this file would appear only
    // if the run went on.
    const auto late = dir / "late.png";
    const e2e::Result r =
        e2e::Run("--headless --runs 1 --seconds 60 --input " + (dir / "in.txt").string() +
                 " --screenshot 40:" + late.string() + " --save-dir " + (dir / "d").string());
    // It quit soon after going home, not at 60 s: the screenshot's time never came.
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("its time 40 s was never reached"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(late));
}

TEST(CommandLine, ATapOnANameNoActiveObjectHasStopsTheRunWithStatusThreeAndOneLine) {
    const auto dir = e2e::TempDir("tapmiss");
    const auto script = dir / "in.txt";
    // One second into a first start only the logo is up: the menu's gear is not there yet.
    std::ofstream(script) << "# the settings\n1 tap Settings\n";
    const auto trace = dir / "t.jsonl";
    const e2e::Result r = e2e::Run("--headless --seconds 30 --input " + script.string() + " --trace " +
                                   trace.string() + " --save-dir " + (dir / "d").string());
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("siptoss: " + script.string() +
                            ":2: no active object named 'Settings' to tap at 1.017 s\n"),
              std::string::npos)
        << r.output;
    // The tap due at 1 s is handled at 1.017 s, just under this bound, so the last traced event
    // must be no later than that.
    EXPECT_LE(e2e::ReadTrace(trace).back()["real"].get<double>(), 1.02) << "it stopped in that frame";
}
