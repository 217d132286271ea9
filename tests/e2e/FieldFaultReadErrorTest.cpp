// A preference file the system could not read is not a damaged one: a passing failure is tried
// again, and one that stays leaves the file as it was for the next start. Failures are injected
// into the real binary's system calls on that one file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/PlayedRecord.h"
#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

struct Injection {
    const char* name;  // the test's name
    const char* syscall;
    const char* error;
    bool once;  // only the first call fails; otherwise every call does
};

void PrintTo(const Injection& injection, std::ostream* out) {
    *out << injection.name;
}

const std::vector<Injection> kInjections{
    {"OpenFailsOnceWithAnIoError", "openat", "EIO", true},
    {"OpenFailsOnceWithTooManyFiles", "openat", "EMFILE", true},
    {"ReadFailsOnceWithAnIoError", "read", "EIO", true},
    {"ReadFailsOnceWithoutMemory", "read", "ENOMEM", true},
    {"OpenIsAlwaysDenied", "openat", "EACCES", false},
    {"ReadAlwaysFails", "read", "EIO", false},
};

bool HaveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

int CountCorrupt(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return count;
}

int CountLines(const std::string& output, const std::string& part) {
    int count = 0;
    for (std::size_t at = output.find(part); at != std::string::npos; at = output.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

class FieldFaultReadError : public testing::TestWithParam<Injection> {};

TEST_P(FieldFaultReadError, AFileThatCouldNotBeReadIsTriedAgainAndNeverReset) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    const Injection& injection = GetParam();
    const fs::path dir = e2e::TempDir(std::string("read-error-") + injection.name);
    const fs::path saveDir = dir / "save";
    const fs::path file = saveDir / "preferences.json";
    const fs::path trace = dir / "t.jsonl";
    fs::create_directories(saveDir);
    const std::string stored = nlohmann::json{{"saveFile", e2e::kPlayedRecord}}.dump(2) + "\n";
    std::ofstream(file, std::ios::binary) << stored;

    // -P limits the tracing, and so the injection, to calls on the preference file itself. The
    // leak checker of a sanitizer build cannot run under a tracer; the other runs check leaks.
    const std::string inject =
        std::string(injection.syscall) + ":error=" + injection.error + (injection.once ? ":when=1" : "");
    const std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout -k 1 120 strace -f -qq -o "
        "/dev/null -P " +
        file.string() + " -e trace=" + injection.syscall + " -e inject=" + inject + " " +
        e2e::Binary().string() + " --headless --autoplay --autoplay-miss 3 --runs 1 --seed 2 --save-dir " +
        saveDir.string() + " --trace " + trace.string() + " 2>&1";
    const e2e::Result r = e2e::RunCommand(command);

    int runs = 0;
    for (const auto& e : e2e::ReadTrace(trace, "analytics"))
        if (e["name"] == "play_player1_qty") ++runs;
    EXPECT_EQ(runs, 1) << "no run was played to its end\n" << r.output;
    EXPECT_EQ(CountCorrupt(saveDir), 0) << "a file that could not be read was taken for a damaged one";

    if (injection.once) {
        EXPECT_EQ(r.status, 0) << r.output;
        const auto prefs = nlohmann::json::parse(e2e::ReadFile(file));
        const auto record = nlohmann::json::parse(prefs["saveFile"].get<std::string>());
        EXPECT_EQ(record["money"], 520) << "the stored record was not read";
        EXPECT_EQ(record["bestMoney"], 90);
        EXPECT_EQ(record["character_B_AlreadySpenty"], 100);
        EXPECT_EQ(record["character_C_AlreadySpenty"], 40);
        EXPECT_EQ(record["tutorialEnd"], true);
    } else {
        EXPECT_EQ(r.status, 4) << "the run's money was never saved, and the status must say so\n" << r.output;
        EXPECT_EQ(e2e::ReadFile(file), stored) << "the file was written over";
        EXPECT_EQ(CountLines(r.output, "saving nothing"), 1) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Injections, FieldFaultReadError, testing::ValuesIn(kInjections),
                         [](const testing::TestParamInfo<Injection>& param) {
                             return std::string(param.param.name);
                         });

// Looking at the save folder can fail for ever (a symlink loop, a name the system refuses): the
// game says so in one line, plays without saving, and ends with the status that says so.
TEST(FieldFaultReadError, ASaveFolderThatCannotBeLookedAtNeverHangsTheStart) {
    const fs::path dir = e2e::TempDir("unreachable-folder");
    fs::create_symlink("l1", dir / "l2");
    fs::create_symlink("l2", dir / "l1");
    struct Case {
        fs::path saveDir;
        const char* says;
    };
    for (const Case& c :
         {Case{dir / "l1", "symbolic links"}, Case{dir / std::string(300, 'n'), "too long"}}) {
        SCOPED_TRACE(c.saveDir.string().substr(0, 80));
        const e2e::Result r = e2e::Run("--headless --seconds 6 --save-dir " + c.saveDir.string(), 60);
        ASSERT_NE(r.status, 124) << "the start hung";
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_EQ(CountLines(r.output, "saving nothing"), 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}
