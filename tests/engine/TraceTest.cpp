/*
 * Drives the trace through its two outputs, a file of JSON lines and an in-memory recording, and
 * checks what one Emit leaves in them. An event is stamped from the clock callback, gets its kind
 * and then the caller's fields, and goes to whichever outputs are on; with none on it is dropped.
 * The tests read the file back while the trace still has it open, so a line has to reach the file
 * without waiting for CloseFile. Log capture feeds the same path, turning log messages into events
 * of kind "log".
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TempFolder.h"

using engine::Trace;
using engine::TraceClock;
using json = nlohmann::ordered_json;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lists keys in stored order. The json alias is ordered_json, which keeps insertion order; the
// plain nlohmann::json would sort them and the order checks would prove nothing.
std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

}  // namespace

TEST(Trace, WritesStampThenFieldsInGivenOrder) {
    TempFolder folder;
    Trace trace;
    ASSERT_TRUE(trace.OpenFile(folder / "trace.jsonl"));
    TraceClock clock{7, 1.23456789, 2.5};
    // The callback captures clock by reference, so assigning a new value below changes the stamp
    // of later events without another SetClock.
    trace.SetClock([&] { return clock; });

    trace.Emit("sound", {{"name", "sound_Drink"}});
    clock = {8, 1.25, 2.5166666666};
    trace.Emit("analytics", {{"name", "level_end"}, {"params", {{"zeta", 1}, {"alpha", "a\"b\nc"}}}});
    // The caller's "kind" and "frame" clash with the stamp. The stamp wins: the line keeps kind
    // "ad" and frame 8, and "op" is the one field left to append.
    trace.Emit("ad", {{"kind", "overridden?"}, {"frame", 99}, {"op", "show"}});

    auto lines = ReadLines(folder / "trace.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // Byte-exact: the trace is compared across runs.
    EXPECT_EQ(lines[0], R"({"frame":7,"t":1.234568,"real":2.5,"kind":"sound","name":"sound_Drink"})");
    json second = json::parse(lines[1]);
    EXPECT_EQ(Keys(second), (std::vector<std::string>{"frame", "t", "real", "kind", "name", "params"}));
    EXPECT_EQ(Keys(second["params"]), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(second["params"]["alpha"], "a\"b\nc");
    // Times are rounded to six decimals, so 2.5166666666 is written as 2.516667.
    EXPECT_EQ(second["real"].get<double>(), 2.516667);
    json third = json::parse(lines[2]);
    EXPECT_EQ(third["kind"], "ad");
    EXPECT_EQ(third["frame"], 8);
    EXPECT_EQ(Keys(third), (std::vector<std::string>{"frame", "t", "real", "kind", "op"}));
}

TEST(Trace, RecordsInMemoryAndFiltersByKind) {
    Trace trace;
    EXPECT_FALSE(trace.IsActive());
    trace.Emit("sound", {{"name", "dropped"}});  // nothing is listening
    trace.SetRecording(true);
    EXPECT_TRUE(trace.IsActive());
    trace.Emit("sound", {{"name", "a"}});
    trace.Emit("haptic", {{"type", "vibrate"}});
    trace.Emit("sound", {{"name", "b"}});

    // Three, not four: the event sent before recording began is not kept for later.
    EXPECT_EQ(trace.Events().size(), 3u);
    auto sounds = trace.Events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["name"], "a");
    EXPECT_EQ(sounds[1]["name"], "b");
    EXPECT_TRUE(trace.Events("music").empty());
    trace.ClearRecorded();
    EXPECT_TRUE(trace.Events().empty());
}

TEST(Trace, ConcurrentEmitsGiveWholeLines) {
    TempFolder folder;
    Trace trace;
    ASSERT_TRUE(trace.OpenFile(folder / "trace.jsonl"));
    trace.SetRecording(true);
    const int threads = 8, perThread = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Each thread repeats its own letter 200 times, 'a' for thread 0 up to 'h' for thread
            // 7, so text from two threads mixed into one line would show.
            for (int i = 0; i < perThread; ++i)
                trace.Emit(
                    "spawn",
                    {{"object", std::string(200, static_cast<char>('a' + t))}, {"thread", t}, {"i", i}});
        });
    for (auto& worker : workers) worker.join();

    auto lines = ReadLines(folder / "trace.jsonl");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * perThread));
    std::vector<int> next(threads, 0);
    for (const std::string& line : lines) {
        // With exceptions turned off, a broken line parses to a discarded value, and the assertion
        // can then print the line itself.
        json event = json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        int t = event["thread"];
        // Lines of different threads may interleave, but those of one thread must keep their
        // order: next[t] is the number expected from thread t.
        EXPECT_EQ(event["i"], next[t]++);
        EXPECT_EQ(event["object"], std::string(200, static_cast<char>('a' + t)));
    }
    EXPECT_EQ(trace.Events("spawn").size(), lines.size());
}

TEST(Trace, CapturesTheLogAsLogEvents) {
    Trace trace;
    trace.SetRecording(true);
    trace.CaptureLog(true);
    engine::Log::Warning("Scene {} is not registered", "Shop");
    trace.CaptureLog(false);
    engine::Log::Debug("after capture");

    auto logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["level"], "warning");
    EXPECT_EQ(logs[0]["text"], "Scene Shop is not registered");
}

TEST(Trace, UnopenableFileIsReportedWithPathAndReason) {
    TempFolder folder;
    LogCapture capture;
    Trace trace;
    // The parent folder is not created first, so opening has to fail; OpenFile does not make
    // folders.
    auto file = folder / "missing-folder" / "trace.jsonl";
    EXPECT_FALSE(trace.OpenFile(file));
    EXPECT_FALSE(trace.IsActive());
    auto errors = capture.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No such file"), std::string::npos) << errors[0];
}

TEST(Trace, CloseFileSaysWhetherEveryLineReachedTheFile) {
    TempFolder folder;
    // On Linux /dev/full opens normally and then fails writes as if the disk were full, which
    // separates a write error from an open error.
    for (const std::filesystem::path& file : {folder / "trace.jsonl", std::filesystem::path("/dev/full")}) {
        const bool full = file == "/dev/full";
        LogCapture capture;
        Trace trace;
        ASSERT_TRUE(trace.OpenFile(file));
        for (int i = 0; i < 3; ++i) trace.Emit("sound", {{"name", "sound_Drink"}});
        EXPECT_EQ(trace.CloseFile(), !full) << file;
        // The first call has let go of the file even when it returned false, so a second call has
        // nothing to report.
        EXPECT_TRUE(trace.CloseFile()) << "none is open any more";
        EXPECT_EQ(capture.Errors().size(), full ? 1u : 0u) << "a failing file is logged once, not per line";
    }
}
