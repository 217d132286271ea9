/*
 * Feeds log lines into a bounded queue through a sink that captures this object, so the destructor
 * has to remove the sink before the members go.
 */
#include "engine/debug/LogHistory.h"

namespace engine {

LogHistory::~LogHistory() {
    StopListening();
}

void LogHistory::Listen() {
    if (sink_ != 0) return;
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) { Add(level, text); });
}

void LogHistory::StopListening() {
    if (sink_ == 0) return;
    Log::RemoveSink(sink_);
    sink_ = 0;
}

void LogHistory::Add(LogLevel level, std::string_view text) {
    const std::lock_guard lock(mutex_);
    // With a capacity of 0 the size check below would match and pop an empty deque.
    if (capacity_ == 0) return;
    if (lines_.size() == capacity_) lines_.pop_front();
    // One line a row: control characters are spelled out.
    lines_.push_back({level, ConsoleSafe(text), ++total_});
}

void LogHistory::Clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
