/*
 * Keeps recent frame times in a ring, with a running sum that tells Add when old frames can go.
 */
#include "engine/debug/FrameTimes.h"

#include <algorithm>
#include <cassert>

namespace engine {

FrameTimes::FrameTimes(double windowSeconds, std::size_t capacity) : window_(windowSeconds), ring_(capacity) {
    assert(capacity > 0 && "a frame-time ring holds at least one frame");
}

void FrameTimes::Add(float seconds) {
    // A full ring gives up its oldest frame first, whatever the window says.
    if (count_ == ring_.size()) {
        sum_ -= At(0);
        first_ = (first_ + 1) % ring_.size();
        --count_;
    }
    ring_[(first_ + count_) % ring_.size()] = seconds;
    ++count_;
    sum_ += seconds;
    // The newest frame always stays, however long it took.
    while (count_ > 1 && sum_ - At(0) >= window_) {
        // Dropped only if the rest still fills the window: with a window of 1, frames 0.5, 0.4,
        // 0.3 all stay (0.7 would be left), and adding 0.4 drops the 0.5 (1.1 left).
        sum_ -= At(0);
        first_ = (first_ + 1) % ring_.size();
        --count_;
    }
}

FrameTimes::Summary FrameTimes::summary() const {
    Summary s;
    s.count = count_;
    // An empty ring gives zeros and avoids dividing by zero.
    if (count_ == 0) return s;
    s.min = s.max = At(0);
    double total = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const float t = At(i);
        s.min = std::min(s.min, t);
        s.max = std::max(s.max, t);
        total += t;
    }
    s.mean = static_cast<float>(total / static_cast<double>(count_));
    return s;
}

void FrameTimes::CopyMilliseconds(std::vector<float>& out) const {
    out.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) out[i] = At(i) * 1000.0f;
}

}  // namespace engine
