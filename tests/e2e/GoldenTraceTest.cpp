// One seeded autoplay run of the real binary, compared output by output with the stored
// tests/golden/autoplay.jsonl. Three runs with a watched advert each and character 2 paid
// for at the ATM between them. scripts/golden.sh rewrites the file when a change of the
// game's outputs is meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr const char* kRun =
    "--headless --autoplay --autoplay-ads --autoplay-unlock --autoplay-miss 12 --runs 3 --seed 5 "
    "--ads fill --lang en --region US";

// This file is tests/e2e/GoldenTraceTest.cpp; the stored trace is beside its folder.
std::filesystem::path GoldenFile() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden" / "autoplay.jsonl";
}

// The outputs a player or a service sees, with the frame they happen in; the wall time and the
// log lines (whose order against other threads' work is not fixed) are left out.
const std::set<std::string>& SpecifiedKinds() {
    static const std::set<std::string> kinds{"sound",     "sound_stop",    "music",      "haptic", "trigger",
                                             "analytics", "user_property", "ad",         "pref",   "spawn",
                                             "remove",    "scene",         "time_scale", "url"};
    return kinds;
}

std::vector<std::string> SpecifiedOutputs(const std::filesystem::path& trace) {
    std::vector<std::string> lines;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        OrderedJson event = OrderedJson::parse(line);
        if (!SpecifiedKinds().count(event.value("kind", ""))) continue;
        event.erase("real");
        lines.push_back(event.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    }
    return lines;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

struct GoldenRun {
    e2e::Result result;
    std::filesystem::path dir;
};

GoldenRun RunWith(const std::string& name, const std::string& options) {
    GoldenRun r;
    r.dir = e2e::TempDir(name);
    r.result = e2e::Run(std::string(kRun) + options + " --save-dir " + (r.dir / "save").string() +
                        " --trace " + (r.dir / "trace.jsonl").string());
    return r;
}

// The run, made once for the tests of this file.
const GoldenRun& Golden() {
    static const GoldenRun run = RunWith("golden", "");
    return run;
}

// The same run with every worker's job on the main thread, as the web build runs them.
const GoldenRun& GoldenOnOneThread() {
    static const GoldenRun run = RunWith("golden-one-thread", " --threads off");
    return run;
}

void ExpectStoredOutputs(const std::vector<std::string>& actual) {
    const std::vector<std::string> expected = Lines(GoldenFile());
    ASSERT_FALSE(expected.empty()) << GoldenFile() << " is missing or empty; scripts/golden.sh makes it";
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (expected[i] == actual[i]) continue;
        FAIL() << "line " << i + 1 << " differs\n  expected: " << expected[i]
               << "\n  actual:   " << actual[i];
    }
    if (expected.size() != actual.size()) {
        const bool shorter = actual.size() < expected.size();
        FAIL() << "line " << common + 1 << (shorter ? " is missing" : " is extra")
               << "\n  expected: " << (shorter ? expected[common] : "(end of file)")
               << "\n  actual:   " << (shorter ? "(end of file)" : actual[common]);
    }
}

}  // namespace

TEST(GoldenTrace, ASeededAutoplayRunGivesTheStoredOutputs) {
    ASSERT_EQ(Golden().result.status, 0) << Golden().result.output;
    const std::vector<std::string> actual = SpecifiedOutputs(Golden().dir / "trace.jsonl");
    ASSERT_FALSE(actual.empty());

    if (std::getenv("SIPTOSS_WRITE_GOLDEN")) {
        std::ofstream out(GoldenFile(), std::ios::binary | std::ios::trunc);
        for (const std::string& line : actual) out << line << '\n';
        ASSERT_TRUE(out.flush()) << "could not write " << GoldenFile();
        GTEST_SKIP() << "wrote " << actual.size() << " lines to " << GoldenFile();
    }

    ExpectStoredOutputs(actual);
}

TEST(GoldenTrace, WithEveryJobOnTheMainThreadTheOutputsAreTheSame) {
    ASSERT_EQ(GoldenOnOneThread().result.status, 0) << GoldenOnOneThread().result.output;
    ExpectStoredOutputs(SpecifiedOutputs(GoldenOnOneThread().dir / "trace.jsonl"));
}

// What the stored run is there to cover: each run's advert doubles it, and the bank of the
// first two pays for character 2, who plays the third.
TEST(GoldenTrace, TheStoredRunWatchesAdvertsAndPaysForCharacterTwo) {
    ASSERT_EQ(Golden().result.status, 0) << Golden().result.output;
    const auto trace = Golden().dir / "trace.jsonl";
    int rewards = 0;
    for (const auto& e : e2e::ReadTrace(trace, "ad")) rewards += e["event"] == "user_earned_reward";
    EXPECT_EQ(rewards, 3);

    std::vector<std::string> players;
    for (const auto& e : e2e::ReadTrace(trace, "analytics"))
        if (e["name"] == "play_quantity") players.push_back(e["params"]["Player"]);
    EXPECT_EQ(players, (std::vector<std::string>{"Player1", "Player1", "Player2"}));

    int paidFrames = 0;
    for (const auto& e : e2e::ReadTrace(trace, "sound")) paidFrames += e["name"] == "sound_RunScore";
    EXPECT_EQ(paidFrames, 1);  // one hold of the ATM

    const auto prefs = nlohmann::json::parse(e2e::ReadFile(Golden().dir / "save" / "preferences.json"));
    const auto record = nlohmann::json::parse(prefs.at("saveFile").get<std::string>());
    EXPECT_EQ(record["character_B_AlreadySpenty"], 300);  // the price the boot scene sets
    // Three runs of 11 right answers, each banked twice, less the price.
    EXPECT_EQ(record["money"], 3 * 2 * 110 - 300);
}
