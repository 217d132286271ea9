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

// Every run of the binary is capped twice. A stalled bot plays on for ever on the headless clock,
// as fast as the machine goes: a cap in game time (added unless the run sets its own length)
// ends it within seconds, and its test fails on what the run never did. A run that stops
// advancing at all is killed by the wall-clock cap (status 124), which leaves the slowest
// sanitizer build room for the longest run and comes before the suite's own timeout.
constexpr int kGameSecondsCap = 1200;
constexpr int kRunCapSeconds = 110;

// The shell command that runs the game binary with ARGS (already shell-quoted by the caller).
inline std::string CappedCommand(std::string args, int capSeconds = kRunCapSeconds) {
    if (args.find("--seconds") == std::string::npos && args.find("--frames") == std::string::npos)
        args += " --seconds " + std::to_string(kGameSecondsCap);
    return "timeout -k 1 " + std::to_string(capSeconds) + " " + Binary().string() + " " + args;
}

// Runs the game binary with ARGS and collects what it printed; a run killed by its cap says so.
inline Result Run(const std::string& args, int capSeconds = kRunCapSeconds) {
    Result r;
    const std::string command = CappedCommand(args, capSeconds) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (r.status == 124) r.output += "\n[killed: still running after " + std::to_string(capSeconds) + " s]\n";
    return r;
}

inline std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("siptoss-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace e2e
