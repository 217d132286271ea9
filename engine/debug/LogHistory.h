#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace engine {

// The latest log lines with their levels, for the in-game console. Lines may arrive from any
// thread; the oldest are let go once `capacity` are kept.
class LogHistory {
public:
    struct Line {
        LogLevel level;
        std::string text;
        std::uint64_t number;  // counts every line ever added, from 1
    };

    // A locked look at the kept lines, oldest first; logging threads wait while it lives.
    class View {
    public:
        std::size_t size() const { return history_->lines_.size(); }
        const Line& operator[](std::size_t i) const { return history_->lines_[i]; }
        // Lines ever added, the ones let go included.
        std::uint64_t total() const { return history_->total_; }

    private:
        friend class LogHistory;
        explicit View(const LogHistory& history) : lock_(history.mutex_), history_(&history) {}
        std::unique_lock<std::mutex> lock_;
        const LogHistory* history_;
    };

    explicit LogHistory(std::size_t capacity = 5000) : capacity_(capacity) {}
    // Stops listening first.
    ~LogHistory();
    LogHistory(const LogHistory&) = delete;
    LogHistory& operator=(const LogHistory&) = delete;

    // Starts or stops taking every line of the debug log. Listen is idempotent.
    void Listen();
    void StopListening();

    void Add(LogLevel level, std::string_view text);
    // Forgets the kept lines (the count of lines ever added stays).
    void Clear();
    View Read() const { return View(*this); }

private:
    mutable std::mutex mutex_;
    std::deque<Line> lines_;
    std::size_t capacity_;
    std::uint64_t total_ = 0;
    int sink_ = 0;
};

}  // namespace engine
