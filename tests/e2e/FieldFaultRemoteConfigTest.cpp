/*
 * Runs the game binary with something other than an ordinary small file at the path of its remote
 * configuration, and checks that the fetch is reported as failed while the run still ends with
 * status 0. Each case carries a maker that sets the path up before the binary starts; the evidence
 * is then read back from the trace's log lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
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

struct NotAFile {
    const char* name;  // the test's name
    // Must return void, since an ASSERT_ inside it expands to a plain return.
    std::function<void(const fs::path& config)> make;
};

void PrintTo(const NotAFile& kind, std::ostream* out) {
    *out << kind.name;
}

const std::vector<NotAFile> kNotFiles{
    {"Fifo", [](const fs::path& config) { ASSERT_EQ(::mkfifo(config.c_str(), 0644), 0); }},
    {"EndlessDevice", [](const fs::path& config) { fs::create_symlink("/dev/zero", config); }},
    {"Folder", [](const fs::path& config) { fs::create_directories(config / "inside"); }},
    {"TooLarge",
     [](const fs::path& config) {
         // The text is well-formed JSON of a little over 3 MiB (3 << 20 is 3145728 pad
         // characters), so only its size sets it apart.
         std::ofstream out(config, std::ios::binary);
         out << "{\"pad\":\"" << std::string(3 << 20, 'x') << "\"}";
     }},
};

}  // namespace

class FieldFaultRemoteConfig : public testing::TestWithParam<NotAFile> {};

// The fetch fails and says so, instead of waiting on a pipe or reading a device for ever.
TEST_P(FieldFaultRemoteConfig, ARemoteConfigurationThatIsNoFileFailsTheFetchAndPlayGoesOn) {
    const fs::path dir = e2e::TempDir(std::string("remote-config-") + GetParam().name);
    const fs::path saveDir = dir / "save";
    const fs::path trace = dir / "t.jsonl";
    fs::create_directories(saveDir);
    GetParam().make(saveDir / "remote_config.json");

    const std::string command = e2e::CappedCommand("--headless --seconds 8 --save-dir " + saveDir.string() +
                                                   " --trace " + trace.string()) +
                                " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // The pipe is read to its end before pclose, since a child blocked on a full pipe would not
    // exit.
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    // A child killed by a signal has no exit status, so WIFEXITED is asked first.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "status " << raw << "\n" << output;

    bool failed = false;
    for (const auto& e : e2e::ReadTrace(trace, "log"))
        if (e["text"] == "Fetch failed for unknown reason") failed = true;
    EXPECT_TRUE(failed) << output;
}

INSTANTIATE_TEST_SUITE_P(NotFiles, FieldFaultRemoteConfig, testing::ValuesIn(kNotFiles),
                         [](const testing::TestParamInfo<NotAFile>& param) {
                             return std::string(param.param.name);
                         });
