#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace e2e {

// What a later start finds stored: the tutorial closed, and these of the record's values.
struct LaterStart {
    bool bgmSW = true;
    int paidB = 0;  // towards character 2
};

// Runs SECONDS of the binary (--seed 3) on the record of START with the --input SCRIPT, in a
// fresh folder named after NAME; returns the trace. With --seed 3 the menu is up at 4.3 s and
// the first object, a drink, lands at 7.48 s.
inline std::vector<nlohmann::json> PlayLaterStart(const std::string& name, const std::string& script,
                                                  LaterStart start = {}, int seconds = 12) {
    const auto dir = TempDir(name);
    std::filesystem::create_directories(dir / "save");
    const nlohmann::json record{{"money", 0},
                                {"bestMoney", 0},
                                {"character_B_AlreadySpenty", start.paidB},
                                {"character_C_AlreadySpenty", 0},
                                {"version", "0.1.0"},
                                {"tutorialEnd", true},
                                {"language", ""},
                                {"bgmSW", start.bgmSW},
                                {"bgmValue", 0},
                                {"soundSW", true},
                                {"soundValue", 0},
                                {"shockSW", true}};
    std::ofstream(dir / "save" / "preferences.json") << nlohmann::json{{"saveFile", record.dump()}}.dump();
    std::ofstream(dir / "in.txt") << script;
    const Result r = Run("--headless --seed 3 --seconds " + std::to_string(seconds) + " --input " +
                             (dir / "in.txt").string() + " --save-dir " + (dir / "save").string() +
                             " --trace " + (dir / "t.jsonl").string(),
                         60);
    EXPECT_EQ(r.status, 0) << r.output;
    return ReadTrace(dir / "t.jsonl");
}

}  // namespace e2e
