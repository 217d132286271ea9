#pragma once
#include <cstddef>
#include <vector>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

// Writes each --screenshot at the first frame whose unscaled time reaches its time, and keeps
// count of the shots that were not written.
class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests);
    // The renderer's callbacks point at this schedule.
    ScreenshotSchedule(const ScreenshotSchedule&) = delete;
    ScreenshotSchedule& operator=(const ScreenshotSchedule&) = delete;
    // Before a frame is rendered: asks the renderer to capture it if a shot is due. A shot that
    // cannot be written is logged by the renderer when it fails, and the game goes on.
    void BeforeFrame(engine::Engine& engine, double unscaledTime);
    // When the run is over at ENDTIME: logs each shot whose time never came; true when every
    // shot asked for was written.
    bool Finish(double endTime) const;

private:
    std::vector<ScreenshotRequest> requests_;
    std::size_t next_ = 0;
    std::size_t failed_ = 0;
};
