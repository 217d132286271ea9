#pragma once
#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

// "debug", "warning" or "error": the names the trace and the console show.
std::string_view LogLevelName(LogLevel level);

// TEXT with its control characters spelled out (\n, \x1b, \u009b), so that text from outside
// (a link, a script, a file name) can neither forge a console line nor steer the terminal.
std::string ConsoleSafe(std::string_view text);

// The debug log. Every call is thread-safe and never throws.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes TEXT to stderr through ConsoleSafe (if at or above the console level) and hands it,
    // unchanged, to every sink.
    static void Write(LogLevel level, std::string_view text);

    // Plain text, never parsed for "{}" (runtime strings are safe here).
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // fmt formatting, checked at compile time; chosen only when there are arguments.
    template <class... A>
    requires(sizeof...(A) > 0) static void Debug(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Debug, f, std::forward<A>(a)...);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Warning(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Warning, f, std::forward<A>(a)...);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Error(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Error, f, std::forward<A>(a)...);
    }

    // Adds a sink (the trace, a test, the in-game console) and returns its id for RemoveSink.
    // Sinks are called one line at a time, in order, on the logging thread; a line logged
    // from inside a sink goes to stderr only, so a sink may log without recursing.
    static int AddSink(Sink sink);
    // After it returns the sink is no longer called (waits for a call in progress). Unknown ids are ignored.
    static void RemoveSink(int id);
    // The lowest level that reaches stderr (default Debug). Sinks get every level.
    static void SetConsoleLevel(LogLevel minimum);
    // While set, lines logged on the calling thread go to `hold` alone, to be written later with
    // Write by whoever owns it (a worker whose lines must land in a fixed frame); nullptr ends that.
    static void HoldThisThread(Sink* hold);

private:
    template <class... A>
    static void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        fmt::memory_buffer text;
        try {
            fmt::format_to(std::back_inserter(text), f, std::forward<A>(a)...);
        } catch (...) {
            // A throwing formatter of a user type must not take the frame down with it.
            Write(LogLevel::Error, "Log: a message could not be formatted");
            return;
        }
        Write(level, std::string_view(text.data(), text.size()));
    }
};

}  // namespace engine
