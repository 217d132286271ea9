#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace e2e {

struct Result {
    int status = -1;
    std::string output;  // stdout and stderr together
};

inline std::filesystem::path Binary() {
    return std::filesystem::path(SIPTOSS_TEST_BINARY_DIR) / "siptoss";
}

// Runs COMMAND through the shell and collects what it printed; its exit status, or -1 when it
// did not exit.
inline Result RunCommand(const std::string& command) {
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Runs the game binary with ARGS (already shell-quoted by the caller) and collects what it printed.
// Given KILLAFTERSECONDS, a run still going then is killed (status 124): a hang fails the test
// instead of stalling the suite.
inline Result Run(const std::string& args, int killAfterSeconds = 0) {
    const std::string limit =
        killAfterSeconds > 0 ? "timeout -k 1 " + std::to_string(killAfterSeconds) + " " : std::string();
    return RunCommand(limit + Binary().string() + " " + args + " 2>&1");
}

inline std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("siptoss-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace e2e
