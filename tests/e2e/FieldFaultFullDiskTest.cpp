// Outputs that cannot be fully written are failures the run reports: a save on a full disk is
// traced as failed, tried again at quit, and the exit status says the record was not written;
// a screenshot to a device that takes nothing is no screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/PlayedRecord.h"
#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

std::string Play(const fs::path& saveDir) {
    return "timeout -k 1 120 " + e2e::Binary().string() +
           " --headless --autoplay --autoplay-miss 3 --runs 2 --seed 2 --save-dir " + saveDir.string();
}

}  // namespace

// A tmpfs of 64 KiB, filled up; needs the right to mount, which a container may not give.
TEST(FieldFaultFullDisk, ASaveOnAFullDiskIsTracedAsFailedAndTheStatusSaysSo) {
    const fs::path dir = e2e::TempDir("full-disk");
    const fs::path saveDir = dir / "save";
    const fs::path trace = dir / "t.jsonl";
    fs::create_directories(saveDir);
    if (std::system(("mount -t tmpfs -o size=64k tmpfs " + saveDir.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here; the file-size limit test covers a full disk";
    const std::string stored = nlohmann::json{{"saveFile", e2e::kPlayedRecord}}.dump(2) + "\n";
    std::ofstream(saveDir / "preferences.json") << stored;
    {
        std::ofstream filler(saveDir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    const e2e::Result r = e2e::RunCommand(Play(saveDir) + " --trace " + trace.string() + " 2>&1");
    const std::string left = e2e::ReadFile(saveDir / "preferences.json");
    std::system(("umount " + saveDir.string()).c_str());

    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_EQ(left, stored) << "the old record is not whole";
    for (const auto& e : e2e::ReadTrace(trace, "pref"))
        EXPECT_NE(e["key"], "saveFile") << "a save that failed is traced as made: " << e.dump();
    int failed = 0;
    for (const auto& e : e2e::ReadTrace(trace, "pref_failed")) {
        EXPECT_EQ(e["key"], "saveFile");
        EXPECT_NE(e["reason"].get<std::string>().find("No space left"), std::string::npos) << e.dump();
        ++failed;
    }
    EXPECT_EQ(failed, 2) << "each run's save is traced as failed";
    bool quitSaid = false;
    for (const auto& e : e2e::ReadTrace(trace, "log"))
        quitSaid |= e["text"].get<std::string>().find("quitting with changes") != std::string::npos;
    EXPECT_TRUE(quitSaid) << "nothing said at quit that the record was not written";
}

// The same under a file-size limit, which needs no rights: every write past it fails (EFBIG).
TEST(FieldFaultFullDisk, ASaveOverTheFileSizeLimitEndsWithTheStatusThatSaysSo) {
    const fs::path dir = e2e::TempDir("file-size-limit");
    const fs::path saveDir = dir / "save";
    fs::create_directories(saveDir);
    // More than the limit of one 512-byte block, so no whole store fits under it.
    const std::string stored =
        nlohmann::json{{"saveFile", e2e::kPlayedRecord}, {"notes", std::string(2000, 'n')}}.dump(2) + "\n";
    std::ofstream(saveDir / "preferences.json") << stored;

    const e2e::Result r =
        e2e::RunCommand("sh -c 'ulimit -f 1; trap \"\" XFSZ; exec " + Play(saveDir) + "' 2>&1");
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_EQ(e2e::ReadFile(saveDir / "preferences.json"), stored) << "the old record is not whole";
    EXPECT_NE(r.output.find("cannot save"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("quitting with changes"), std::string::npos) << r.output;
}

// /dev/full takes nothing: "No space left on device" on every write.
TEST(FieldFaultFullDisk, AScreenshotThatCannotBeWrittenIsLoggedAndTheStatusSaysSo) {
    const fs::path dir = e2e::TempDir("screenshot-full");
    fs::create_symlink("/dev/full", dir / "shot.png");
    const e2e::Result r = e2e::Run("--headless --seconds 2 --save-dir " + (dir / "save").string() +
                                       " --screenshot 1:" + (dir / "shot.png").string(),
                                   60);
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("Cannot write screenshot " + (dir / "shot.png").string()), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
}
