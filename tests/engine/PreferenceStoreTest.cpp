#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TempFolder.h"

using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool WaitReadable(int fd, int milliseconds) {
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, milliseconds) == 1;
}

bool Mentions(const std::string& text, const fs::path& path) {
    return text.find(path.string()) != std::string::npos;
}

int CountCorrupt(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return count;
}

// Root ignores permissions, so then a regular file blocks the folder instead of a chmod.
void MakeUnwritable(const fs::path& folder) {
    if (geteuid() == 0) {
        fs::remove_all(folder);
        WriteBytes(folder, "not a folder");
    } else {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
}

void MakeWritable(const fs::path& folder) {
    if (geteuid() == 0) {
        fs::remove(folder);
    } else {
        fs::permissions(folder, fs::perms::owner_all);
    }
}

}  // namespace

TEST(PreferenceStore, OddKeysAndValuesSurviveARestart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"coins", "120"},
        {"with \"quotes\"", "line one\nline two\r\n\ttabbed"},
        {"", "an empty key"},
        {"an empty value", ""},
        {"中文キー", "Ünïcødé 🍹 ثبت"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"{json}", R"({"not":"parsed"} [1,2])"},
        {"back\\slash", "C:\\save\\"},
        {"character_B_AlreadySpenty", "1"},
    };
    TempFolder folder;
    fs::path file = folder / "nested" / "prefs.json";  // the folder is created on first write
    {
        PreferenceStore store(file);
        for (const auto& [key, value] : cases) store.SetString(key, value);
        store.SetString("coins", "150");  // an overwrite keeps the key's place
        store.SetString("doomed", "x");
        store.DeleteKey("doomed");
    }
    LogCapture capture;
    PreferenceStore reopened(file);
    EXPECT_TRUE(capture.Errors().empty());
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetString(key), key == "coins" ? "150" : value) << key;
    }
    EXPECT_FALSE(reopened.HasKey("doomed"));
    EXPECT_EQ(reopened.GetString("doomed", "fallback"), "fallback");

    auto saved = nlohmann::ordered_json::parse(ReadBytes(file));
    std::vector<std::string> keys;
    for (const auto& item : saved.items()) keys.push_back(item.key());
    ASSERT_EQ(keys.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(keys[i], cases[i].first) << "insertion order";
}

TEST(PreferenceStore, InvalidUtf8IsStoredWithReplacementCharacters) {
    TempFolder folder;
    LogCapture capture;
    PreferenceStore store(folder / "prefs.json");
    store.SetString("name", "Ann\xff\xc3");
    EXPECT_EQ(store.GetString("name"), "Ann\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(PreferenceStore(folder / "prefs.json").GetString("name"), store.GetString("name"));
    EXPECT_TRUE(capture.Errors().empty());
}

TEST(PreferenceStore, ObserverSeesEveryWrite) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.json");
    std::vector<std::pair<std::string, std::string>> seen;
    store.SetWriteObserver(
        [&](std::string_view key, std::string_view value) { seen.emplace_back(key, value); });
    store.SetString("sound", "on");
    store.SetString("sound", "on");
    store.DeleteKey("sound");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"sound", "on"}, {"sound", "on"}}));
}

TEST(PreferenceStore, KilledWriterLeavesTheOldOrTheNewTextWhole) {
    // A kill lands between system calls. On a disk nearly all of a write is its fsync, so a
    // RAM-backed folder, where fsync is free, spreads the kills over every step of the write.
    std::error_code ec;
    TempFolder folder(fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                          ? fs::path("/dev/shm")
                          : fs::temp_directory_path());
    fs::path file = folder / "prefs.json";
    const std::string initial = "initial";
    std::string drink, garbage;
    for (int i = 0; drink.size() < 200 * 1024; ++i) {
        drink += "drink-" + std::to_string(i) + ";";
        garbage += "garbage-" + std::to_string(i * 7) + ",";
    }
    PreferenceStore(file).SetString("record", initial);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    bool reported = false;
    for (int iteration = 0; iteration < 60; ++iteration) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            engine::Log::SetConsoleLevel(engine::LogLevel::Error);
            PreferenceStore store(file);
            for (int i = 0;; ++i) {
                store.SetString("record", i % 2 ? drink : garbage);
                if (write(done[1], "w", 1) != 1) _exit(1);
            }
        }
        close(done[1]);
        // A durable write takes tens of milliseconds on a real disk, so the delay starts after
        // some finished writes and the kill lands at a random point of a later one.
        int finished = iteration % 3;
        char byte = 0;
        for (int i = 0; i < finished; ++i) {
            if (!WaitReadable(done[0], 10000) || read(done[0], &byte, 1) != 1) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                FAIL() << "the writer reported no write within 10 s";
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(done[0]);

        auto parsed = nlohmann::ordered_json::parse(ReadBytes(file), nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << "iteration " << iteration << ": the file is not whole JSON";
        LogCapture capture;
        PreferenceStore fresh(file);
        std::string value = fresh.GetString("record");
        ASSERT_TRUE(value == initial || value == drink || value == garbage)
            << "iteration " << iteration << ": torn value of " << value.size() << " bytes";
        reported = reported || finished > 0;
        if (reported) {
            EXPECT_NE(value, initial) << "iteration " << iteration << ": a reported write must be on disk";
        }
        EXPECT_TRUE(capture.Errors().empty());
    }
    EXPECT_EQ(CountCorrupt(folder.Path()), 0);

    // A temporary file left by a kill (here made by hand) neither confuses nor survives a load.
    std::string before = PreferenceStore(file).GetString("record");
    WriteBytes(fs::path(file.string() + ".tmp"), "{\"record\": \"tor");
    LogCapture capture;
    EXPECT_EQ(PreferenceStore(file).GetString("record"), before);
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(PreferenceStore, UnwritableFolderKeepsValuesAndRetries) {
    TempFolder folder;
    fs::path saveDir = folder / "save";
    fs::path file = saveDir / "prefs.json";
    MakeUnwritable(saveDir);
    LogCapture capture;
    PreferenceStore store(file);

    store.SetString("coins", "10");
    store.SetString("coins", "20");
    store.SetString("name", "Ann");
    auto errors = capture.Errors();
    ASSERT_EQ(errors.size(), 1u) << "one error per failure streak";
    EXPECT_TRUE(Mentions(errors[0], file)) << errors[0];
    EXPECT_EQ(store.GetString("coins"), "20");
    EXPECT_EQ(store.GetString("name"), "Ann");

    MakeWritable(saveDir);
    store.SetString("level", "3");
    {
        PreferenceStore reread(file);
        EXPECT_EQ(reread.GetString("coins"), "20");
        EXPECT_EQ(reread.GetString("name"), "Ann");
        EXPECT_EQ(reread.GetString("level"), "3");
    }
    EXPECT_EQ(capture.Errors().size(), 1u);

    MakeUnwritable(saveDir);
    store.SetString("level", "4");
    EXPECT_EQ(capture.Errors().size(), 2u) << "a new streak is reported again";
    MakeWritable(saveDir);
}

TEST(PreferenceStore, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", std::string("\x00\x01garbage{{", 12)},
        {"truncated", R"({"coins": "1)"},
        {"empty", ""},
        {"not an object", R"(["coins", "1"])"},
        {"number value", R"({"coins": 5})"},
        {"bad UTF-8", "{\"coins\": \"\xff\"}"},
    };
    TempFolder folder;
    fs::path file = folder / "prefs.json";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        WriteBytes(file, cases[i].second);
        LogCapture capture;
        PreferenceStore store(file);
        auto errors = capture.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Mentions(errors[0], file)) << errors[0];
        fs::path aside = file.string() + ".corrupt-" + std::to_string(i + 1);  // earlier ones are kept
        EXPECT_TRUE(Mentions(errors[0], aside)) << errors[0];
        EXPECT_EQ(ReadBytes(aside), cases[i].second);
        EXPECT_FALSE(store.HasKey("coins"));

        store.SetString("coins", "7");
        EXPECT_EQ(PreferenceStore(file).GetString("coins"), "7");
        EXPECT_EQ(capture.Errors().size(), 1u);
    }

    // A folder where the file should be cannot be read; it is set aside the same way.
    fs::remove(file);
    fs::create_directory(file);
    LogCapture capture;
    PreferenceStore store(file);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt-" + std::to_string(cases.size() + 1)));
    store.SetString("coins", "8");
    EXPECT_EQ(PreferenceStore(file).GetString("coins"), "8");
}
