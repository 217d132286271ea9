// Two copies of the game on one save folder: the first writes it, the second says so once and
// plays without saving, so nothing the first banks is overwritten.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "e2e/PlayedRecord.h"
#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

TEST(FieldFaultTwoCopies, TheSecondCopyOnAFolderPlaysWithoutSavingAndSaysSo) {
    const fs::path dir = e2e::TempDir("two-copies");
    const fs::path saveDir = dir / "save";
    const fs::path firstTrace = dir / "first.jsonl", secondTrace = dir / "second.jsonl";
    fs::create_directories(saveDir);
    std::ofstream(saveDir / "preferences.json")
        << nlohmann::json{{"saveFile", e2e::kPlayedRecord}}.dump(2) << "\n";
    auto command = [&](int runs, const fs::path& trace) {
        return e2e::Binary().string() + " --headless --autoplay --autoplay-miss 3 --runs " +
               std::to_string(runs) + " --seed 1 --save-dir " + saveDir.string() + " --trace " +
               trace.string();
    };

    // The first copy holds the folder once its trace is open; the second then outlives it, so
    // any save of the second would be the last one.
    constexpr int kFirstRuns = 20, kSecondRuns = 60;
    FILE* first =
        popen((command(kFirstRuns, firstTrace) + " >" + (dir / "first.log").string() + " 2>&1").c_str(), "r");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3000 && !fs::exists(firstTrace); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(firstTrace));
    const e2e::Result second = e2e::RunCommand(command(kSecondRuns, secondTrace) + " 2>&1");
    const int firstRaw = pclose(first);

    ASSERT_TRUE(WIFEXITED(firstRaw) && WEXITSTATUS(firstRaw) == 0) << e2e::ReadFile(dir / "first.log");
    EXPECT_EQ(second.status, 4) << "the second copy's runs were never saved, and its status must say so\n"
                                << second.output;
    std::size_t said = 0;
    for (std::size_t at = second.output.find("plays without saving"); at != std::string::npos;
         at = second.output.find("plays without saving", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << second.output;
    EXPECT_TRUE(e2e::ReadTrace(secondTrace, "pref").empty()) << "the second copy saved";
    EXPECT_FALSE(e2e::ReadTrace(secondTrace, "pref_failed").empty()) << "its saves are not traced as failed";

    const auto prefs = nlohmann::json::parse(e2e::ReadFile(saveDir / "preferences.json"));
    const auto stored = nlohmann::json::parse(prefs["saveFile"].get<std::string>());
    EXPECT_EQ(stored["money"], 500 + 20 * kFirstRuns) << "the first copy's money was overwritten";
    EXPECT_EQ(stored["character_B_AlreadySpenty"], 100);
    EXPECT_EQ(stored["tutorialEnd"], true);
}
