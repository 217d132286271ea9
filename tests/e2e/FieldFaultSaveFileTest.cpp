/*
 * Starts the binary on a save folder holding a damaged preferences.json and checks three things: a
 * run is played to its end, a readable record is stored afterwards, and the bytes that could not
 * be read still exist somewhere in the folder. Each case's maker does the damage and returns those
 * bytes, which the test holds across the run and then searches for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kPlayed =
    R"({"money":500,"bestMoney":90,"character_B_AlreadySpenty":100,"character_C_AlreadySpenty":0,)"
    R"("version":"0.1.0","tutorialEnd":true,"language":"","bgmSW":true,"bgmValue":0,"soundSW":true,)"
    R"("soundValue":0,"shockSW":true})";

struct Damage {
    const char* name;  // the test's name
    // Puts the damaged save in FOLDER; returns the bytes that must survive somewhere in it.
    std::function<std::string(const fs::path& folder)> make;
    // Members the record must hold after the run: what the damage left, the run banked on it.
    nlohmann::json kept = nlohmann::json::object();
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// binary starts; binary mode keeps them unchanged.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The record goes in as a string, not as a nested object, so dump escapes its quotes and a reader
// has to parse twice.
std::string PreferenceFileWith(const std::string& record) {
    return nlohmann::json{{"saveFile", record}}.dump(2) + "\n";
}

const std::vector<Damage> kDamages{
    {"GarbagePreferenceFile",
     [](const fs::path& folder) {
         std::string garbage;
         // 37 is odd, so 512 steps pass through every byte value exactly twice, starting 11, 48,
         // 85; the zero byte and invalid UTF-8 are among them.
         for (int i = 0; i < 512; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
         Write(folder / "preferences.json", garbage);
         return garbage;
     }},
    {"EmptyPreferenceFile",
     [](const fs::path& folder) {
         // Nothing has to survive here: the empty return makes the test skip its search.
         Write(folder / "preferences.json", "");
         return std::string();
     }},
    {"FolderForPreferenceFile",
     [](const fs::path& folder) {
         fs::create_directories(folder / "preferences.json");
         const std::string kept = "whatever was in the folder";
         Write(folder / "preferences.json" / "inside.txt", kept);
         return kept;
     }},
    {"CutOffPreferenceFile",
     [](const fs::path& folder) {
         // The cut lands inside the escaped record, so neither the outer object nor the record is
         // complete. Money starts from the 500 still readable and ends at 520 with the 20 the run
         // banks.
         const std::string store = PreferenceFileWith(kPlayed);
         Write(folder / "preferences.json", store.substr(0, store.size() / 2));
         return store.substr(0, store.size() / 2);
     },
     // The cut falls in "version": the four amounts before it are read.
     {{"money", 520},
      {"bestMoney", 90},
      {"character_B_AlreadySpenty", 100},
      {"character_C_AlreadySpenty", 0}}},
    {"GarbageRecord",
     [](const fs::path& folder) {
         // The outer file parses and only the record inside is broken, so the bytes to keep are
         // the record's, not the file's.
         Write(folder / "preferences.json", PreferenceFileWith("{money: lots"));
         return std::string("{money: lots");
     }},
};

// True when BYTES is kept in FOLDER: as a whole file, or as a value of a JSON object file.
bool KeptAside(const fs::path& folder, const std::string& bytes) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = e2e::ReadFile(entry.path());
        if (text == bytes) return true;
        // With exceptions off, text that is no JSON gives a discarded value, which is_object turns
        // away.
        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_object()) continue;
        for (const auto& [key, value] : parsed.items())
            if (value.is_string() && value.get<std::string>() == bytes) return true;
    }
    return false;
}

}  // namespace

class FieldFaultSaveFile : public testing::TestWithParam<Damage> {};

TEST_P(FieldFaultSaveFile, BootsToAPlayableGameAndKeepsWhatItCouldNotRead) {
    const Damage& damage = GetParam();
    const fs::path dir = e2e::TempDir(std::string("damaged-") + damage.name);
    const fs::path saveDir = dir / "save";
    const fs::path trace = dir / "t.jsonl";
    fs::create_directories(saveDir);
    const std::string original = damage.make(saveDir);

    const e2e::Result r = e2e::Run("--headless --autoplay --autoplay-miss 3 --runs 1 --seed 2 --save-dir " +
                                   saveDir.string() + " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.output;

    int runs = 0;
    for (const auto& e : e2e::ReadTrace(trace, "analytics"))
        if (e["name"] == "play_player1_qty") ++runs;
    EXPECT_EQ(runs, 1) << "no run was played to its end";

    const auto prefs = nlohmann::json::parse(e2e::ReadFile(saveDir / "preferences.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object() && prefs.contains("saveFile")) << "no record was saved afterwards";
    const auto record = nlohmann::json::parse(prefs["saveFile"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_GE(record["money"].get<int>(), 20) << "the run was not banked";
    // Cases that leave kept at its default, an empty object, add no checks here.
    for (const auto& [name, value] : damage.kept.items()) EXPECT_EQ(record[name], value) << name;
    // An empty string would match any empty file, so the search would prove nothing.
    if (!original.empty()) {
        EXPECT_TRUE(KeptAside(saveDir, original)) << "the unreadable save was not kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, FieldFaultSaveFile, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& param) {
                             return std::string(param.param.name);
                         });
