#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace engine {

// The last `capacity` entries of a record that would otherwise grow with every frame of a
// long headless session; older entries drop off the front, the total keeps counting.
template <class T>
class RecentLog {
public:
    explicit RecentLog(std::size_t capacity) : capacity_(capacity) { assert(capacity > 0); }

    void Add(T entry) {
        if (entries_.size() == capacity_) entries_.pop_front();
        entries_.push_back(std::move(entry));
        ++total_;
    }
    // Forgets the kept entries; the total is unaffected.
    void Clear() { entries_.clear(); }

    // Oldest first: at most capacity() of them.
    const std::deque<T>& Entries() const { return entries_; }
    std::size_t capacity() const { return capacity_; }
    // Every entry ever added, dropped ones included.
    std::uint64_t Total() const { return total_; }

private:
    std::size_t capacity_;
    std::deque<T> entries_;
    std::uint64_t total_ = 0;
};

}  // namespace engine
