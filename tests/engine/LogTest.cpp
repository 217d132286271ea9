/*
 * Checks what a logged line looks like when it reaches a sink, how sinks behave when they log or
 * leave during a call, and how text is escaped for a console. LogCapture gathers the lines with
 * their levels, so each test that logs creates it first and reads it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/engine/LogCapture.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, FormatsArgumentsButKeepsPlainTextLiteral) {
    LogCapture capture;
    // Passed without arguments, this text must keep its braces. The last call below shows the same
    // for an argument: "{x}" is inserted as it is and not formatted again.
    std::string runtime = "player {name} said {} and {0}";
    Log::Debug("score {0} of {1}", 3, 5);
    Log::Warning(runtime);
    Log::Error("{}");
    Log::Error("{} wins", std::string("{x}"));

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, LogLevel::Debug);
    EXPECT_EQ(lines[0].text, "score 3 of 5");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, runtime);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "{}");
    EXPECT_EQ(lines[3].text, "{x} wins");
}

TEST(Log, SinkMayLogAndRemoveItselfWithoutRecursing) {
    LogCapture outer;
    int calls = 0;
    // Declared before the sink and captured by reference, because the id is known only once
    // AddSink returns.
    int id = 0;
    id = Log::AddSink([&](LogLevel, std::string_view text) {
        ++calls;
        Log::Error("sink saw {}", text);  // stderr only: no recursion, no deadlock
        Log::RemoveSink(id);
    });
    Log::Debug("first");
    Log::Debug("second");
    EXPECT_EQ(calls, 1);
    auto lines = outer.Lines();
    // The sink's own error reaches no sink, not even this outer capture, so two lines arrive
    // instead of three.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "first");
    EXPECT_EQ(lines[1].text, "second");
}

TEST(Log, LinesFromManyThreadsArriveWhole) {
    LogCapture capture;
    const int threads = 8, perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                Log::Debug("thread {} line {} {}", t, i, std::string(100, 'x'));
        });
    // All threads must have finished before the lines are counted: 8 x 200 = 1600.
    for (auto& worker : workers) worker.join();

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * perThread));
    // Holds the line number expected next from each thread; lines of different threads may
    // interleave freely.
    std::vector<int> next(threads, 0);
    for (const auto& line : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.text.c_str(), "thread %d line %d", &t, &i), 2) << line.text;
        EXPECT_EQ(i, next[t]++) << "lines of one thread keep their order";
        // The run of x must end the line, so a line with another's text joined to it fails.
        EXPECT_EQ(line.text.size(), line.text.find(std::string(100, 'x')) + 100);
    }
}

TEST(Log, ConsoleTextSpellsOutControlCharactersAndKeepsPrintableText) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"plain text {} \\ 100%", "plain text {} \\ 100%"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"nul\0bell\a del\x7f"s, "nul\\x00bell\\x07 del\\x7f"},
        {"飲み物 é ✓ 🍺", "飲み物 é ✓ 🍺"},
        {"\xc2\x9b"
         "2J and \xc2\x85",
         "\\u009b2J and \\u0085"},  // C1 controls written as UTF-8
        {"\x9b"
         "2J \xff \xe3\x81",
         "\\x9b2J \\xff \\xe3\\x81"},                             // bytes that are not UTF-8
        {"\xed\xa0\x80 \xc0\xaf", "\\xed\\xa0\\x80 \\xc0\\xaf"},  // a surrogate, an overlong '/'
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(engine::ConsoleSafe(text), shown) << text;
}
