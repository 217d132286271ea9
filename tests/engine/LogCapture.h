/*
 * The constructor registers a sink that appends to a list under a mutex, the destructor removes
 * it, and readers get copies, so a test can log from several threads and inspect the result
 * afterwards.
 */
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

// Collects every log line while it lives.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    // The sink holds this object's address, so a copy would share the id and remove the sink too
    // early.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const Line& line : Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};
