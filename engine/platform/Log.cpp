#include "engine/platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    // Recursive so a sink may add or remove sinks while it is being called.
    std::recursive_mutex mutex;
    std::map<int, std::shared_ptr<Log::Sink>> sinks;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        console = std::make_shared<spdlog::logger>("siptoss",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("%^[%H:%M:%S.%e %l]%$ %v");
        console->set_level(spdlog::level::debug);
        console->flush_on(spdlog::level::debug);
    }
};

// Never destroyed: static destructors and other threads may still log during exit.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

thread_local bool insideSink = false;
thread_local Log::Sink* held = nullptr;

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of TEXT, or 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string ConsoleSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += text[i++];
        } else if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
            ++i;
        } else if (c < 0x80) {
            AppendHex(out, "\\x", c, 2);
            ++i;
        } else if (const std::size_t length = Utf8Length(text.substr(i)); length == 0) {
            AppendHex(out, "\\x", c, 2);  // not UTF-8: a lone 0x9b is a terminal's CSI
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            AppendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);  // C1 controls
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "error";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (held) {
        try {
            (*held)(level, text);
        } catch (...) {
            // Losing a held line must not stop the worker that logged it.
        }
        return;
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    try {
        if (state.console->should_log(ToSpdlog(level)))
            state.console->log(ToSpdlog(level), "{}", ConsoleSafe(text));
    } catch (...) {
        // stderr is best effort.
    }
    if (insideSink) return;
    insideSink = true;
    // A copy, so a sink that removes sinks does not invalidate the walk.
    auto sinks = state.sinks;
    for (auto& [id, sink] : sinks) {
        try {
            (*sink)(level, text);
        } catch (...) {
            // A failing sink must not stop the others nor the caller.
        }
    }
    insideSink = false;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!sink) return 0;
    int id = state.nextId++;
    state.sinks.emplace(id, std::make_shared<Sink>(std::move(sink)));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::HoldThisThread(Sink* hold) {
    held = hold;
}

void Log::SetConsoleLevel(LogLevel minimum) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console->set_level(ToSpdlog(minimum));
}

}  // namespace engine
