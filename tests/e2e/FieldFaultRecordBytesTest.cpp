// Damage inside the saved record's text costs the fields it touches, never the record: the
// money, the payments, the best run and the tutorial flag of the fields it leaves are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

// Written by an older app version, so the boot saves what it read at once and the trace shows it.
const std::string kRecord =
    R"({"money":500,"bestMoney":90,"character_B_AlreadySpenty":100,"character_C_AlreadySpenty":40,)"
    R"("version":"0.0.1-old","tutorialEnd":true,"language":"fr","bgmSW":true,"bgmValue":0,)"
    R"("soundSW":true,"soundValue":0,"shockSW":true})";

// The preference file as the game writes it.
std::string StoreWith(const std::string& record) {
    return nlohmann::json{{"saveFile", record}}.dump(2) + "\n";
}

// The fields that matter to a player, with the values a fresh record has.
struct Kept {
    const char* name;
    nlohmann::json stored, fresh;
};
const std::vector<Kept> kKept{
    {"money", 500, 0},
    {"bestMoney", 90, 0},
    {"character_B_AlreadySpenty", 100, 0},
    {"character_C_AlreadySpenty", 40, 0},
    {"tutorialEnd", true, false},
};

// Boots on the preference file BYTES; the record the boot saved (null when none was saved).
nlohmann::json RecordAfterBoot(const std::string& name, const std::string& bytes) {
    const fs::path dir = e2e::TempDir(name);
    const fs::path saveDir = dir / "save";
    const fs::path trace = dir / "t.jsonl";
    fs::create_directories(saveDir);
    std::ofstream(saveDir / "preferences.json", std::ios::binary) << bytes;
    const e2e::Result r = e2e::Run(
        "--headless --seconds 4.2 --save-dir " + saveDir.string() + " --trace " + trace.string(), 120);
    EXPECT_EQ(r.status, 0) << r.output;
    for (const auto& e : e2e::ReadTrace(trace, "pref"))
        if (e["key"] == "saveFile") return nlohmann::json::parse(e["value"].get<std::string>());
    return nullptr;
}

}  // namespace

// A file cut anywhere keeps every member of the record that ends before the cut.
TEST(FieldFaultRecordBytes, ACutOffPreferenceFileKeepsEveryFieldBeforeTheCut) {
    const std::string store = StoreWith(kRecord);
    // Where each field's member ends in the file: right after the ',' or '}' that closes it.
    std::vector<std::size_t> ends;
    std::vector<std::size_t> cuts;
    for (const Kept& k : kKept) {
        const std::size_t at = store.find(std::string("\\\"") + k.name + "\\\":");
        ASSERT_NE(at, std::string::npos) << k.name;
        ends.push_back(store.find_first_of(",}", at) + 1);
        cuts.insert(cuts.end(), {ends.back() - 1, ends.back()});
    }
    // Every few bytes over the file, and each side of every end.
    for (std::size_t cut = 20; cut < store.size(); cut += 9) cuts.push_back(cut);
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        const nlohmann::json record = RecordAfterBoot("cut-" + std::to_string(cut), store.substr(0, cut));
        ASSERT_TRUE(record.is_object()) << "nothing was saved";
        for (std::size_t i = 0; i < kKept.size(); ++i)
            EXPECT_EQ(record[kKept[i].name], cut >= ends[i] ? kKept[i].stored : kKept[i].fresh)
                << kKept[i].name;
    }
}

// A bad byte or escape inside one field's value costs that field only.
TEST(FieldFaultRecordBytes, OneBadByteInTheRecordCostsOnlyItsField) {
    struct Damage {
        const char* name;
        std::string language;  // what stands, as raw file bytes, in place of fr
    };
    const std::vector<Damage> damages{
        {"RawFF", "f\xffr"},    {"LoneSurrogate", "f\\ud800r"}, {"ControlCharacter", std::string("f\x01r")},
        {"BadEscape", "f\\qr"}, {"CutEscape", "f\\u12r"},
    };
    const std::string store = StoreWith(kRecord);
    const std::string fr = "\\\"language\\\":\\\"fr\\\"";
    ASSERT_NE(store.find(fr), std::string::npos);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::string bytes = store;
        bytes.replace(store.find(fr), fr.size(), "\\\"language\\\":\\\"" + d.language + "\\\"");
        const nlohmann::json record = RecordAfterBoot(std::string("byte-") + d.name, bytes);
        ASSERT_TRUE(record.is_object()) << "nothing was saved";
        for (const Kept& k : kKept) EXPECT_EQ(record[k.name], k.stored) << k.name;
        EXPECT_NE(record["language"], "fr");
    }
}
