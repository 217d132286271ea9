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

}  // namespace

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
        state.console->log(ToSpdlog(level), "{}", text);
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
