#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

// The save folder cannot be made while a regular file stands where its parent should be; this
// stops root too, whom a read-only mode would not stop. Once the file gives way to a folder
// the game's next save must store everything it banked meanwhile.
TEST(FieldFaultSaveFolder, AnUnwritableFolderIsLoggedPlayGoesOnAndTheNextSaveRetries) {
    const fs::path dir = e2e::TempDir("unwritable");
    const fs::path blocker = dir / "blocker";
    const fs::path saveDir = blocker / "save";
    const fs::path trace = dir / "t.jsonl";
    std::ofstream(blocker) << "a file, not a folder";
    constexpr int kRuns = 60;

    const std::string command =
        e2e::CappedCommand("--headless --autoplay --autoplay-miss 3 --runs " + std::to_string(kRuns) +
                           " --seed 1 --save-dir " + saveDir.string() + " --trace " + trace.string()) +
        " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output, failure;
    std::array<char, 4096> line{};
    while (std::fgets(line.data(), line.size(), pipe)) {
        output += line.data();
        if (failure.empty() && std::string(line.data()).find(saveDir.string()) != std::string::npos) {
            failure = line.data();
            fs::remove(blocker);
            fs::create_directories(saveDir);
        }
    }
    const int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    ASSERT_FALSE(failure.empty()) << "nothing said the save folder could not be written:\n" << output;

    bool traced = false;
    int runs = 0;
    for (const auto& e : e2e::ReadTrace(trace)) {
        if (e["kind"] == "log" && e["level"] == "error" &&
            e["text"].get<std::string>().find(saveDir.string()) != std::string::npos)
            traced = true;
        if (e["kind"] == "analytics" && e["name"] == "play_player1_qty") ++runs;
    }
    EXPECT_TRUE(traced) << "the failed save is not in the trace";
    EXPECT_EQ(runs, kRuns);

    // Two right answers a run, ten each, all of them stored in the end.
    const auto prefs = nlohmann::json::parse(e2e::ReadFile(saveDir / "preferences.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object() && prefs.contains("saveFile"))
        << e2e::ReadFile(saveDir / "preferences.json");
    const auto record = nlohmann::json::parse(prefs["saveFile"].get<std::string>());
    EXPECT_EQ(record["money"], 20 * kRuns);
}
