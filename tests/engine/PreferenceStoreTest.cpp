/*
 * Checks that saved preferences survive restarts, kills, damaged files and folders that cannot be
 * written, and that the store tells of each trouble once instead of losing data quietly. Most
 * tests put a chosen file or obstacle into a temporary folder, open a store on it, look at the
 * values and the problems, and then open a second store on the same path to see what a restart
 * would find. Problems are taken out of the store when read, so the order of the looks matters:
 * each one covers what happened since the one before.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/TempFolder.h"

using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// True also when the other end has been closed, since poll wakes for that too. The caller must
// still check that its read returned a byte.
bool WaitReadable(int fd, int milliseconds) {
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, milliseconds) == 1;
}

bool Mentions(const std::string& text, const fs::path& path) {
    return text.find(path.string()) != std::string::npos;
}

bool Says(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The problems of LEVEL the store met since the last look.
std::vector<std::string> Problems(PreferenceStore& store, LogLevel level = LogLevel::Error) {
    // TakeProblems hands over the problems of every level and forgets them. Those of other levels
    // are dropped here, so a second call for another level finds nothing of the same trouble.
    std::vector<std::string> texts;
    for (const auto& problem : store.TakeProblems())
        if (problem.level == level) texts.push_back(problem.text);
    return texts;
}

// The name under which the store keeps a damaged file: for "prefs.json" and 1 it is
// "prefs.json.corrupt-1", in the same folder.
fs::path Aside(const fs::path& file, int n) {
    return file.string() + ".corrupt-" + std::to_string(n);
}

// Looks at the folder's direct entries only, and matches the mark anywhere in a name, so an
// unfinished copy with a further ending would be counted too.
int CountCorrupt(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return count;
}

// Root ignores permissions, so then a regular file blocks the folder instead of a chmod.
void MakeUnwritable(const fs::path& folder) {
    // The effective user decides about permissions. For root the folder and its contents are
    // deleted and a file of the same name takes its place, so a test must not count on earlier
    // saves still being there.
    if (geteuid() == 0) {
        fs::remove_all(folder);
        WriteBytes(folder, "not a folder");
    } else {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
}

// Undoes MakeUnwritable in the same way it was done. For root this leaves no folder at all, so the
// next save has to create it.
void MakeWritable(const fs::path& folder) {
    if (geteuid() == 0) {
        fs::remove(folder);
    } else {
        fs::permissions(folder, fs::perms::owner_all);
    }
}

}  // namespace

TEST(PreferenceStore, OddKeysAndValuesSurviveARestart) {
    // The strings with a NUL inside are given their length, 10 and 3 bytes, because a string built
    // from a plain literal would end at the NUL.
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
        // The block ends the first store's life before the file is opened again, as a restart
        // would.
        PreferenceStore store(file);
        for (const auto& [key, value] : cases) store.SetString(key, value);
        store.SetString("coins", "150");  // an overwrite keeps the key's place
        store.SetString("doomed", "x");
        store.DeleteKey("doomed");
    }
    PreferenceStore reopened(file);
    EXPECT_TRUE(reopened.TakeProblems().empty());
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetString(key), key == "coins" ? "150" : value) << key;
    }
    EXPECT_FALSE(reopened.HasKey("doomed"));
    EXPECT_EQ(reopened.GetString("doomed", "fallback"), "fallback");

    // Reads the file without the store. The ordered JSON type keeps keys as they stand in the
    // file, whereas the plain one would sort them and hide a lost order.
    auto saved = nlohmann::ordered_json::parse(ReadBytes(file));
    std::vector<std::string> keys;
    for (const auto& item : saved.items()) keys.push_back(item.key());
    // Neither the overwrite of "coins" nor the deleted "doomed" may add a key.
    ASSERT_EQ(keys.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(keys[i], cases[i].first) << "insertion order";
}

TEST(PreferenceStore, InvalidUtf8IsStoredWithReplacementCharacters) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.json");
    store.SetString("name", "Ann\xff\xc3");
    // Neither byte is a character: 0xFF never occurs in UTF-8, and 0xC3 starts a pair whose second
    // byte is absent. Each becomes U+FFFD, which is the bytes EF BF BD. The value in memory is
    // already the replaced one, so it equals what a restart reads.
    EXPECT_EQ(store.GetString("name"), "Ann\xEF\xBF\xBD\xEF\xBF\xBD");
    // One warning for the value, not one for each bad byte.
    EXPECT_EQ(Problems(store, LogLevel::Warning).size(), 1u);
    PreferenceStore reopened(folder / "prefs.json");
    EXPECT_EQ(reopened.GetString("name"), store.GetString("name"));
    EXPECT_TRUE(reopened.TakeProblems().empty());
}

// A save that never reached the file is told as failed, with why, until one does reach it.
TEST(PreferenceStore, ObserverSeesEveryWriteAndWhetherItReachedTheFile) {
    TempFolder folder;
    const fs::path saveDir = folder / "save";
    PreferenceStore store(saveDir / "prefs.json");
    std::vector<std::pair<std::string, bool>> seen;
    // An empty failure text means that the write reached the file; otherwise the text gives the
    // reason.
    store.SetWriteObserver([&](std::string_view key, std::string_view value, std::string_view failure) {
        seen.emplace_back(std::string(key) + "=" + std::string(value), failure.empty());
        if (!failure.empty()) {
            EXPECT_TRUE(Says(std::string(failure), "cannot save")) << failure;
        }
    });
    store.SetString("sound", "on");
    // Setting the value it already has is a write like any other, and the observer is told again.
    store.SetString("sound", "on");
    // Deleting is not shown to the observer: the expected list has no entry for it.
    store.DeleteKey("sound");
    MakeUnwritable(saveDir);
    store.SetString("coins", "5");
    // The observer hears of both failed writes, although the store's own problem list names a
    // streak of failures once.
    store.SetString("coins", "5");
    MakeWritable(saveDir);
    store.SetString("coins", "5");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"sound=on", true},
                                                               {"sound=on", true},
                                                               {"coins=5", false},
                                                               {"coins=5", false},
                                                               {"coins=5", true}}));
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
    // Both texts are over 200 KiB and differ in wording and length, so a value cut short or mixed
    // from the two equals neither.
    for (int i = 0; drink.size() < 200 * 1024; ++i) {
        drink += "drink-" + std::to_string(i) + ";";
        garbage += "garbage-" + std::to_string(i * 7) + ",";
    }
    PreferenceStore(file).SetString("record", initial);

    // A fixed seed gives the same row of delays in each run, though where a kill lands still
    // depends on the machine.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    bool reported = false;
    for (int iteration = 0; iteration < 60; ++iteration) {
        // The child sends one byte through this pipe after each finished write.
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child keeps only the writing end. Were its own reading end open, a write could
            // never find the pipe closed after the parent is gone.
            close(done[0]);
            PreferenceStore store(file);
            for (int i = 0;; ++i) {
                store.SetString("record", i % 2 ? drink : garbage);
                // The byte goes out after SetString has returned, so a byte received stands for a
                // write the store called done. _exit leaves at once, without the exit handlers the
                // child inherited from the test program.
                if (write(done[1], "w", 1) != 1) _exit(1);
            }
        }
        // With the parent's copy of the writing end closed, the death of the child ends the pipe,
        // and the read below returns 0 instead of waiting.
        close(done[1]);
        // A durable write takes tens of milliseconds on a real disk, so the delay starts after
        // some finished writes and the kill lands at a random point of a later one.
        int finished = iteration % 3;
        char byte = 0;
        for (int i = 0; i < finished; ++i) {
            // The time limit keeps a stuck writer from hanging the test. The child is killed and
            // waited for before failing, so that no process is left behind writing to the folder.
            if (!WaitReadable(done[0], 10000) || read(done[0], &byte, 1) != 1) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                FAIL() << "the writer reported no write within 10 s";
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the writer is gone before the file is read; otherwise it could
        // still change under the checks.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(done[0]);

        // The raw file is parsed before a store opens it, because a store would repair a damaged
        // file and hide the damage. With exceptions off, a bad text gives a discarded value, which
        // is not an object.
        auto parsed = nlohmann::ordered_json::parse(ReadBytes(file), nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << "iteration " << iteration << ": the file is not whole JSON";
        PreferenceStore fresh(file);
        std::string value = fresh.GetString("record");
        ASSERT_TRUE(value == initial || value == drink || value == garbage)
            << "iteration " << iteration << ": torn value of " << value.size() << " bytes";
        // Rounds 0, 3, 6 and so on wait for no byte, so in round 0 the initial text may still be
        // there. Round 1 waits for one, and from then on the flag stays set: no later kill may
        // bring the initial text back.
        reported = reported || finished > 0;
        if (reported) {
            EXPECT_NE(value, initial) << "iteration " << iteration << ": a reported write must be on disk";
        }
        EXPECT_TRUE(fresh.TakeProblems().empty());
    }
    EXPECT_EQ(CountCorrupt(folder.Path()), 0);

    // A temporary file left by a kill (here made by hand) neither confuses nor survives a load.
    std::string before = PreferenceStore(file).GetString("record");
    WriteBytes(fs::path(file.string() + ".tmp"), "{\"record\": \"tor");
    PreferenceStore afterKill(file);
    EXPECT_EQ(afterKill.GetString("record"), before);
    EXPECT_TRUE(afterKill.TakeProblems().empty());
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(PreferenceStore, UnwritableFolderKeepsValuesAndRetries) {
    TempFolder folder;
    fs::path saveDir = folder / "save";
    fs::path file = saveDir / "prefs.json";
    MakeUnwritable(saveDir);
    PreferenceStore store(file);
    EXPECT_TRUE(store.TakeProblems().empty()) << "no file is no problem";

    // The folder refuses each of these saves, yet the values must be readable from memory
    // afterwards.
    store.SetString("coins", "10");
    store.SetString("coins", "20");
    store.SetString("name", "Ann");
    auto errors = Problems(store);
    ASSERT_EQ(errors.size(), 1u) << "one error per failure streak";
    EXPECT_TRUE(Mentions(errors[0], file)) << errors[0];
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetString("coins"), "20");
    EXPECT_EQ(store.GetString("name"), "Ann");

    MakeWritable(saveDir);
    // One successful save writes everything held, so "coins" and "name" from the failed saves
    // reach the file together with "level".
    store.SetString("level", "3");
    EXPECT_FALSE(store.HasUnsavedChanges());
    {
        PreferenceStore reread(file);
        EXPECT_EQ(reread.GetString("coins"), "20");
        EXPECT_EQ(reread.GetString("name"), "Ann");
        EXPECT_EQ(reread.GetString("level"), "3");
    }
    EXPECT_TRUE(Problems(store).empty());

    MakeUnwritable(saveDir);
    // The success in between ended the first streak, so this failure counts as the start of
    // another.
    store.SetString("level", "4");
    EXPECT_EQ(Problems(store).size(), 1u) << "a new streak is reported again";
    // A normal user cannot delete entries from a folder without write permission, so it is given
    // back before the temporary folder goes away.
    MakeWritable(saveDir);
}

TEST(PreferenceStore, ABadKeyCostsOnlyItselfAndTheFileIsKeptFirst) {
    using Keys = std::vector<std::pair<std::string, std::string>>;
    // One damaged text, the pairs that must survive it, and the level and part of the wording of
    // the single problem it must cause.
    struct Case {
        const char* name;
        std::string text;
        Keys kept;
        LogLevel level;
        const char* says;
    };
    // A parser that called itself for each bracket would be 100000 calls deep here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Keys ann = {{"name", "Ann"}};
    // Byte numbers in the messages count from 1. The text cut off inside a value is 37 bytes long,
    // hence "after byte 37". With the missing comma, {"name": "Ann" takes 14 bytes and a space the
    // 15th, so the quote that should not be there is byte 16. The blank before the trailing {"x":
    // "y"} is not counted, which leaves 10 bytes.
    const std::vector<Case> cases = {
        {"a number value", R"({"coins": 5, "name": "Ann"})", ann, LogLevel::Error,
         R"("coins" is not a text string)"},
        {"an object value", R"({"coins": {"a": ["}", "]"]}, "name": "Ann"})", ann, LogLevel::Error,
         R"("coins")"},
        {"deep nesting", R"({"coins": )" + deep + R"(, "name": "Ann"})", ann, LogLevel::Error, R"("coins")"},
        {"a number beyond a double", R"({"coins": 1e400, "name": "Ann"})", ann, LogLevel::Error,
         R"("coins")"},
        // A string that does not decode, or that the end cuts off, keeps what it can hold.
        {"a lone surrogate",
         R"({"coins": "1\ud800", "name": "Ann"})",
         {{"coins", "1\uFFFD"}, {"name", "Ann"}},
         LogLevel::Error,
         "cannot be decoded whole"},
        {"bad UTF-8",
         "{\"coins\": \"\xff\\q2\", \"name\": \"Ann\"}",
         {{"coins", "\uFFFD\uFFFD2"}, {"name", "Ann"}},
         LogLevel::Error,
         "cannot be decoded whole"},
        {"a key that does not decode", R"({"\udc00": "1", "name": "Ann"})", ann, LogLevel::Error,
         "a key cannot"},
        {"cut off inside a value",
         R"({"name": "Ann", "coins": "1\u00e9\u00)",
         {{"name", "Ann"}, {"coins", "1\u00e9\uFFFD00"}},
         LogLevel::Error,
         "cut off after byte 37"},
        {"cut off after a value",
         R"({"name": "Ann", "coins": "12")",
         {{"name", "Ann"}, {"coins", "12"}},
         LogLevel::Error,
         "cut off"},
        {"cut off inside a key", R"({"name": "Ann", "co)", ann, LogLevel::Error, "cut off"},
        {"a missing comma", R"({"name": "Ann" "coins": "1"})", ann, LogLevel::Error,
         "unexpected character at byte 16"},
        {"bytes after the object",
         R"({"name": "Ann", "coins": "1"} {"x": "y"})",
         {{"name", "Ann"}, {"coins", "1"}},
         LogLevel::Warning,
         "10 bytes after"},
        {"garbage", std::string("\x00\x01garbage{{", 12), {}, LogLevel::Error, "not a JSON object"},
        {"an array", R"(["name", "Ann"])", {}, LogLevel::Error, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.json";
        WriteBytes(file, c.text);
        PreferenceStore store(file);

        const auto problems = Problems(store, c.level);
        // One problem for the whole file, naming both the file and the place where its old text is
        // kept.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(Says(problems[0], c.says)) << problems[0];
        EXPECT_TRUE(Mentions(problems[0], file) && Mentions(problems[0], Aside(file, 1))) << problems[0];
        // The kept copy is the old text byte for byte, damage included, so nothing dropped from
        // the live file is lost.
        EXPECT_EQ(ReadBytes(Aside(file, 1)), c.text);
        EXPECT_TRUE(store.TakeProblems().empty());

        // What could be read has replaced the file, so the next start reads it whole.
        nlohmann::ordered_json expected = nlohmann::ordered_json::object();
        // Pairs are added in the order of the list, and ordered JSON objects are equal only if
        // their order matches too.
        for (const auto& [key, value] : c.kept) expected[key] = value;
        const engine::PreferenceText onDisk = engine::ParsePreferenceText(ReadBytes(file));
        EXPECT_TRUE(onDisk.problems.empty());
        EXPECT_EQ(onDisk.values, expected);
        for (const auto& [key, value] : c.kept) EXPECT_EQ(store.GetString(key), value);
        // Where "coins" had a value that is not text, the key is gone altogether instead of being
        // there with an empty value.
        EXPECT_EQ(store.HasKey("coins"), expected.contains("coins"));
        EXPECT_EQ(CountCorrupt(folder.Path()), 1);
    }
}

TEST(PreferenceStore, AnEmptyFileIsReportedAndLeavesNothingToKeep) {
    // A file of nothing but blanks counts as empty too.
    for (const std::string text : {"", " \n\t "}) {
        TempFolder folder;
        const fs::path file = folder / "prefs.json";
        WriteBytes(file, text);
        PreferenceStore store(file);
        const auto errors = Problems(store);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Says(errors[0], "is empty") && Mentions(errors[0], file)) << errors[0];
        // There was no content to save from loss, so no copy is set aside and the next save simply
        // writes the file.
        EXPECT_EQ(CountCorrupt(folder.Path()), 0);
        store.SetString("coins", "7");
        EXPECT_EQ(PreferenceStore(file).GetString("coins"), "7");
    }
}

TEST(PreferenceStore, WhatIsNotAReadableFileIsSetAsideWithoutWaitingOnIt) {
    // Opening a FIFO to read waits until someone writes to it, and /dev/zero never ends, so a
    // store that read first and asked later would hang on these.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f);
             WriteBytes(f / "inside", "kept");
         },
         "not a regular file"},
        {"a file over the cap",
         [](const fs::path& f) {
             // Valid JSON that is nine bytes over the cap: seven before the long value and two
             // after it. Only its size can be the reason to refuse it.
             WriteBytes(f, R"({"k": ")" + std::string(PreferenceStore::kMaxFileBytes, 'x') + "\"}");
         },
         "larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.json";
        c.make(file);
        // Taken before the store opens, since that moves the thing away. symlink_status looks at a
        // link itself and not at what it points to.
        const fs::file_type type = fs::symlink_status(file).type();
        PreferenceStore store(file);
        const auto errors = Problems(store);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Says(errors[0], c.says)) << errors[0];
        EXPECT_TRUE(Mentions(errors[0], file) && Mentions(errors[0], Aside(file, 1))) << errors[0];
        // The same type under the new name shows that a FIFO, link or folder was moved as it is,
        // not read and copied.
        EXPECT_EQ(fs::symlink_status(Aside(file, 1)).type(), type) << "the thing itself is kept aside";
        EXPECT_FALSE(store.HasKey("k"));

        store.SetString("coins", "7");
        // The path is free after the move, so saving works at once and the next start reads an
        // ordinary file.
        EXPECT_TRUE(store.TakeProblems().empty());
        EXPECT_EQ(PreferenceStore(file).GetString("coins"), "7");
    }
}

TEST(PreferenceStore, AFileThatCannotBeKeptAsideIsNeverSavedOver) {
    TempFolder folder;
    const fs::path file = folder / "prefs.json";
    const std::string text = R"({"name": "Ann", "coins": 5})";
    WriteBytes(file, text);
    // A folder where the copy's temporary file would go makes the copy fail.
    const fs::path blocker = Aside(file, 1).string() + ".tmp";
    fs::create_directory(blocker);

    PreferenceStore store(file);
    auto errors = Problems(store);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Says(errors[0], "cannot be kept aside")) << errors[0];
    // The readable part of the file is used even though the copy failed; only saving has to wait.
    EXPECT_EQ(store.GetString("name"), "Ann");

    store.SetString("level", "2");
    store.SetString("level", "3");
    // Saving now would destroy the number under "coins", which no copy holds yet, so the file must
    // stay untouched.
    EXPECT_EQ(ReadBytes(file), text);
    errors = Problems(store);
    ASSERT_EQ(errors.size(), 1u) << "one error per failure streak";
    EXPECT_TRUE(Says(errors[0], "cannot save")) << errors[0];
    EXPECT_TRUE(store.HasUnsavedChanges());

    fs::remove(blocker);
    // Each save tries the copy again first. With the blocker gone the copy succeeds, and the new
    // text may then replace the file.
    store.SetString("level", "4");
    EXPECT_EQ(ReadBytes(Aside(file, 1)), text);
    PreferenceStore reopened(file);
    EXPECT_TRUE(reopened.TakeProblems().empty());
    EXPECT_EQ(reopened.GetString("name"), "Ann");
    EXPECT_EQ(reopened.GetString("level"), "4");
    // The number was dropped on loading, so from here on it exists only in the kept copy.
    EXPECT_FALSE(reopened.HasKey("coins"));
}

TEST(PreferenceStore, ItsProblemsReachTheTraceFromTheFirstFrame) {
    TempFolder folder;
    // The engine looks for this file name inside its save folder.
    WriteBytes(folder / "preferences.json", R"({"coins": 5, "name": "Ann"})");
    engine::EngineSettings settings;
    settings.saveDir = folder.Path();
    testing_support::HeadlessWorld w(settings);
    // The file was read while the engine was being built, but its problem is held back until the
    // first frame runs.
    EXPECT_TRUE(w.engine->trace.Events("log").empty());
    w.Frames(1);
    std::vector<std::string> errors;
    for (const auto& e : w.engine->trace.Events("log"))
        if (e["level"] == "error") errors.push_back(e["text"].get<std::string>());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Says(errors[0], R"("coins")") && Mentions(errors[0], folder / "preferences.json"))
        << errors[0];
    EXPECT_EQ(w.engine->prefs().GetString("name"), "Ann");
}

TEST(PreferenceStore, AStoreNearTheSizeCapStillSaves) {
    TempFolder folder;
    const fs::path file = folder / "prefs.json";
    // Small enough to read, yet over the cap once written one key per indented line.
    std::string text = "{";
    // A late entry such as "k100000":"", takes 13 bytes, so there are more than 300000 keys. A
    // line break for each would alone add far more than the 4096 bytes left below the cap.
    for (int i = 0; text.size() < PreferenceStore::kMaxFileBytes - 4096; ++i)
        text += "\"k" + std::to_string(i) + "\":\"\",";
    // The last comma becomes the closing brace, which keeps the text valid JSON.
    text.back() = '}';
    WriteBytes(file, text);
    PreferenceStore store(file);
    EXPECT_TRUE(store.TakeProblems().empty());
    store.SetString("coins", "7");
    EXPECT_TRUE(store.TakeProblems().empty());
    // A file over the cap would be set aside unread at the next start, so the store has to write
    // this one in a form that stays within it.
    EXPECT_LE(fs::file_size(file), PreferenceStore::kMaxFileBytes);
    PreferenceStore reopened(file);
    EXPECT_TRUE(reopened.TakeProblems().empty());
    EXPECT_EQ(reopened.GetString("coins"), "7");
    EXPECT_TRUE(reopened.HasKey("k0"));
}

// Not being able to read a file says nothing of what it holds: the store starts empty, says so
// once, and never writes over it, so the next start finds it as it was.
TEST(PreferenceStore, AFileTheSystemCannotReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        // Makes the unreadable place in FOLDER; returns the store's file.
        std::function<fs::path(const fs::path& folder)> make;
        const char* says;
    };
    // The two links point at each other, so following either never arrives. The 300-character name
    // goes past the 255 bytes that common file systems allow for one name.
    const std::vector<Case> cases = {
        {"a folder that is a symlink loop",
         [](const fs::path& folder) {
             fs::create_symlink("l1", folder / "l2");
             fs::create_symlink("l2", folder / "l1");
             return folder / "l1" / "prefs.json";
         },
         "symbolic links"},
        {"a file that is a symlink to itself",
         [](const fs::path& folder) {
             fs::create_symlink("prefs.json", folder / "prefs.json");
             return folder / "prefs.json";
         },
         "symbolic links"},
        {"a folder name longer than the system allows",
         [](const fs::path& folder) { return folder / std::string(300, 'n') / "prefs.json"; }, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = c.make(folder.Path());
        // The lock beside the file is no write to the file.
        auto entries = [&] {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(folder.Path()))
                if (entry.path().extension() != ".lock") found.push_back(entry.path().string());
            return found;
        };
        // Listed before the store opens, to compare with the folder at the very end.
        const std::vector<std::string> before = entries();

        PreferenceStore store(file, PreferenceStore::Writers::One);
        auto errors = Problems(store);
        ASSERT_EQ(errors.size(), 1u);
        // The error gives the system's reason and also says that this store will save nothing,
        // which explains why the later failures stay silent.
        EXPECT_TRUE(Says(errors[0], c.says) && Says(errors[0], "saving nothing") && Mentions(errors[0], file))
            << errors[0];
        store.SetString("coins", "5");
        store.SetString("coins", "6");
        // Values still work for the session, though they cannot be kept.
        EXPECT_EQ(store.GetString("coins"), "6");
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_TRUE(store.TakeProblems().empty()) << "said once";
        // The last chance to save speaks up again: the result is false, and a fresh error says
        // that changes are being lost.
        EXPECT_FALSE(store.SaveBeforeQuit());
        errors = Problems(store);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Says(errors[0], "quitting with changes")) << errors[0];

        EXPECT_EQ(entries(), before) << "nothing was written or moved";
    }
}

// A name for the kept copy that the system refuses must end the search, not repeat it for ever.
TEST(PreferenceStore, AKeptCopyWhoseNameIsTooLongStopsTheSearchAndKeepsTheFile) {
    TempFolder folder;
    // The file's path fits the system's limit of 4095 bytes; with ".corrupt-1" it does not.
    fs::path saveDir = folder.Path();
    while (saveDir.string().size() < 4072 - 201) saveDir /= std::string(200, 'd');
    // Each round above adds a slash and 200 letters and stops at 3871 bytes or more, so this last
    // name needs at most 200 letters. From 3900, for example, a slash and 171 letters give 4072.
    saveDir /= std::string(4072 - saveDir.string().size() - 1, 'e');
    ASSERT_EQ(saveDir.string().size(), 4072u);
    fs::create_directories(saveDir);
    // A slash and the 16 letters of the name bring the path to 4089 bytes, which fits. The 10 of
    // ".corrupt-1" would make it 4099, over the limit of 4095.
    const fs::path file = saveDir / "preferences.json";
    const std::string text = R"({"name": "Ann", "coins": 5})";
    WriteBytes(file, text);

    PreferenceStore store(file);
    auto errors = Problems(store);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Says(errors[0], "cannot be kept aside yet") && Says(errors[0], "too long")) << errors[0];
    EXPECT_EQ(store.GetString("name"), "Ann");
    store.SetString("level", "2");
    EXPECT_TRUE(store.HasUnsavedChanges());
    // Without a kept copy the file may not be replaced, just as when a blocker stands in the
    // copy's way.
    EXPECT_EQ(ReadBytes(file), text);
}

// Two copies of the game on one folder: the first writes, the second reads and never writes,
// whichever of them made the folder.
TEST(PreferenceStore, OneFileHasOneWriter) {
    // With the folder there, the first store can claim the file as it opens. Without it there is
    // no place for a lock yet, so the claim has to come with the first save.
    for (const bool folderFirst : {true, false}) {
        SCOPED_TRACE(folderFirst ? "the folder is there" : "the first save makes the folder");
        TempFolder folder;
        const fs::path file = folder / "save" / "prefs.json";
        if (folderFirst) fs::create_directories(file.parent_path());
        PreferenceStore first(file, PreferenceStore::Writers::One);
        // This save must come before the second store opens, because it is what makes the first
        // one the writer.
        if (!folderFirst) first.SetString("coins", "1");
        PreferenceStore second(file, PreferenceStore::Writers::One);
        first.SetString("coins", "10");
        second.SetString("coins", "99");
        second.SetString("name", "Bea");
        // Read through a store that does not ask to be the one writer, so the look does not
        // disturb the two under test.
        EXPECT_EQ(PreferenceStore(file).GetString("coins"), "10");
        EXPECT_FALSE(PreferenceStore(file).HasKey("name"));
        EXPECT_TRUE(first.TakeProblems().empty());
        const auto warnings = Problems(second, LogLevel::Warning);
        // One warning, although the second store was refused two writes.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(Says(warnings[0], "another copy of the game") &&
                    Mentions(warnings[0], file.parent_path()))
            << warnings[0];
        EXPECT_TRUE(second.HasUnsavedChanges());
        EXPECT_TRUE(first.SaveBeforeQuit());
        // The writer has nothing left to save and may quit in peace. The second store still holds
        // its two values and must say that they were not saved.
        EXPECT_FALSE(second.SaveBeforeQuit());
    }
}
