#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The frame times of the last few seconds, for the FPS graph: a fixed ring, so adding a frame
// never allocates. Main thread only.
class FrameTimes {
public:
    struct Summary {
        float min = 0, mean = 0, max = 0;  // seconds
        std::size_t count = 0;
    };

    // Keeps the frames of the last `windowSeconds`, at most `capacity` of them.
    explicit FrameTimes(double windowSeconds = 5, std::size_t capacity = 4096);

    // One frame's length, in seconds of real time.
    void Add(float seconds);
    Summary summary() const;
    // The kept frame times in milliseconds, oldest first, into `out` (resized to fit).
    void CopyMilliseconds(std::vector<float>& out) const;
    double windowSeconds() const { return window_; }

private:
    float At(std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }

    double window_;
    std::vector<float> ring_;
    std::size_t first_ = 0, count_ = 0;
    double sum_ = 0;
};

}  // namespace engine
