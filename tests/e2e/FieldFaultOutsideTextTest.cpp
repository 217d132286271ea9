// Text from outside the game that is odd but not damaged: it is refused or kept, and what is
// said of it stays short and plain.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

// A name of megabytes costs a line of a few hundred bytes, not of megabytes.
TEST(FieldFaultOutsideText, ATapOfAHugeNameIsToldInAShortLine) {
    const fs::path dir = e2e::TempDir("huge-tap");
    std::ofstream(dir / "in.txt") << "5 tap " << std::string(7 << 20, 'x') << "\n";
    const e2e::Result r = e2e::Run("--headless --seconds 6 --save-dir " + (dir / "save").string() +
                                       " --input " + (dir / "in.txt").string(),
                                   120);
    EXPECT_EQ(r.status, 3);
    const std::size_t at = r.output.find("no active object named 'xxxx");
    ASSERT_NE(at, std::string::npos) << r.output.substr(0, 2000);
    EXPECT_LT(r.output.find('\n', at) - at, 200u)
        << "the line is " << r.output.find('\n', at) - at << " bytes";
}

TEST(FieldFaultOutsideText, ANulByteInAnInputLineStopsTheRunBeforeTheFirstFrame) {
    const fs::path dir = e2e::TempDir("nul-input");
    std::ofstream(dir / "in.txt", std::ios::binary) << "1 key Return\n2 tap Play" << '\0' << "Button\n";
    const e2e::Result r = e2e::Run("--headless --seconds 3 --save-dir " + (dir / "save").string() +
                                       " --input " + (dir / "in.txt").string(),
                                   60);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find((dir / "in.txt").string() + ":2: a NUL byte at column 11"), std::string::npos)
        << r.output;
}

// Below 0 is no amount the game makes, but a stored record may rely on it: kept, and said.
TEST(FieldFaultOutsideText, NegativeAmountsLoadAsStoredWithAWarning) {
    const fs::path dir = e2e::TempDir("negative-amounts");
    const fs::path saveDir = dir / "save";
    fs::create_directories(saveDir);
    const std::string record =
        R"({"money":-50,"bestMoney":90,"character_B_AlreadySpenty":-10,"character_C_AlreadySpenty":40,)"
        R"("version":"0.1.0","tutorialEnd":true,"language":"","bgmSW":true,"bgmValue":0,"soundSW":true,)"
        R"("soundValue":0,"shockSW":true})";
    std::ofstream(saveDir / "preferences.json") << nlohmann::json{{"saveFile", record}}.dump(2) << "\n";
    const e2e::Result r = e2e::Run(
        "--headless --autoplay --autoplay-miss 3 --runs 1 --seed 2 --save-dir " + saveDir.string(), 120);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(R"("money" is negative (-50))"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(R"("character_B_AlreadySpenty" is negative (-10))"), std::string::npos)
        << r.output;
    const auto prefs = nlohmann::json::parse(e2e::ReadFile(saveDir / "preferences.json"));
    const auto stored = nlohmann::json::parse(prefs["saveFile"].get<std::string>());
    EXPECT_EQ(stored["money"], -30) << "the run is banked onto the amount as stored";
    EXPECT_EQ(stored["character_B_AlreadySpenty"], -10);
}
