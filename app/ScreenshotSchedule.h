#pragma once
#include <cstddef>
#include <vector>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

// Writes each --screenshot at the first frame whose unscaled time reaches its time.
class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests);
    // Before a frame is rendered: asks the renderer to capture it if a shot is due.
    void BeforeFrame(engine::Engine& engine, double unscaledTime);
    bool Done() const { return next_ >= requests_.size(); }
    double LastTime() const { return requests_.empty() ? 0 : requests_.back().time; }

private:
    std::vector<ScreenshotRequest> requests_;
    std::size_t next_ = 0;
};
