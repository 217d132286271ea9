#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/RunBinary.h"
#include "e2e/TraceFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// scripts/kill-saves.sh asks for more through SIPTOSS_KILLS.
int KillCount() {
    const char* wanted = std::getenv("SIPTOSS_KILLS");
    const int n = wanted ? std::atoi(wanted) : 0;
    return n > 0 ? n : 15;
}

// The game playing short runs for ever, each ending in a save; killed by the caller.
pid_t StartPlaying(const fs::path& saveDir, int seed) {
    const std::string binary = e2e::Binary().string(), dir = saveDir.string(),
                      seedText = std::to_string(seed);
    std::vector<const char*> argv{binary.c_str(), "--headless", "--autoplay", "--autoplay-miss", "3",
                                  "--runs",       "1000000",    "--seed",     seedText.c_str(),  "--save-dir",
                                  dir.c_str(),    nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, binary.c_str(), &files, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

// Tells the moment the game begins to write its preference file, whatever way it writes.
class WriteWatch {
public:
    explicit WriteWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO);
    }
    ~WriteWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Forgets what happened so far.
    void Drain() {
        alignas(inotify_event) char buffer[4096];
        while (fd_ >= 0 && ::read(fd_, buffer, sizeof buffer) > 0) {
        }
    }
    // Waits, for a few seconds at most, until a file whose name starts with PREFIX is touched.
    bool Await(std::string_view prefix) {
        alignas(inotify_event) char buffer[4096];
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (fd_ >= 0 && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name).starts_with(prefix)) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// The record's members, in the order they are stored.
const std::vector<std::string> kMembers{"money",
                                        "bestMoney",
                                        "character_B_AlreadySpenty",
                                        "character_C_AlreadySpenty",
                                        "version",
                                        "tutorialEnd",
                                        "language",
                                        "bgmSW",
                                        "bgmValue",
                                        "soundSW",
                                        "soundValue",
                                        "shockSW"};

// The banked money of the record in the preference file, or a failure saying what is wrong.
testing::AssertionResult ReadMoney(const fs::path& prefsFile, int& money) {
    const std::string text = e2e::ReadFile(prefsFile);
    const auto prefs = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!prefs.is_object()) return testing::AssertionFailure() << "the preference file is torn:\n" << text;
    for (const auto& [key, value] : prefs.items())
        if (!value.is_string())
            return testing::AssertionFailure() << "key " << key << " is not a string:\n" << text;
    if (!prefs.contains("saveFile")) return testing::AssertionFailure() << "no saved record:\n" << text;
    const auto record = nlohmann::ordered_json::parse(prefs["saveFile"].get<std::string>(), nullptr, false);
    if (!record.is_object() || record.size() != kMembers.size())
        return testing::AssertionFailure() << "the record does not read whole: " << prefs["saveFile"];
    std::size_t i = 0;
    for (const auto& [member, value] : record.items())
        if (member != kMembers[i++]) return testing::AssertionFailure() << "unexpected member " << member;
    if (!record["money"].is_number_integer()) return testing::AssertionFailure() << "money is not a number";
    money = record["money"].get<int>();
    return testing::AssertionSuccess();
}

}  // namespace

// Half the kills land at a random moment of play after a run was banked, half as a save has
// just begun; after every one the record is whole, and no banked money is ever lost.
TEST(FieldFaultKill, AKillAtAnyMomentLeavesTheOldOrTheNewRecord) {
    const fs::path dir = e2e::TempDir("kill-saves");
    const fs::path prefsFile = dir / "preferences.json";
    const fs::path tempFile = dir / "preferences.json.tmp";
    WriteWatch watch(dir);
    std::mt19937 random(20260101);
    const int kills = KillCount();
    // One whole run first, so that the tutorial is closed and every later write is a run banked.
    const e2e::Result first =
        e2e::Run("--headless --autoplay --autoplay-miss 3 --runs 1 --seed 99 --save-dir " + dir.string());
    ASSERT_EQ(first.status, 0) << first.output;
    int money = 0, midWrite = 0;
    ASSERT_TRUE(ReadMoney(prefsFile, money));
    const int firstMoney = money;
    for (int i = 0; i < kills; ++i) {
        watch.Drain();
        const pid_t pid = StartPlaying(dir, i);
        ASSERT_GT(pid, 0) << "cannot start " << e2e::Binary();
        if (i % 2 == 0) {
            // However slow the build, this process has banked a run before the random moment.
            watch.Await("preferences.json");
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 400'000));
        } else if (watch.Await("preferences.json")) {
            // A few microseconds into the write: before, during or after its rename.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 300);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << i << ": the game ended by itself, status " << status;

        std::error_code ignored;
        if (fs::exists(tempFile, ignored)) ++midWrite;
        if (!fs::exists(prefsFile, ignored)) {
            ASSERT_EQ(money, 0) << "kill " << i << ": the preference file is gone";
            continue;
        }
        int now = 0;
        ASSERT_TRUE(ReadMoney(prefsFile, now)) << "kill " << i;
        ASSERT_GE(now, money) << "kill " << i << ": banked money went down";
        money = now;
    }
    std::printf("%d kills, %d during a write, money banked %d\n", kills, midWrite, money);
    EXPECT_GT(money, firstMoney)
        << "no run was banked between the kills: they came too early to test anything";
    EXPECT_GT(midWrite, 0) << "no kill landed inside a write";
}
