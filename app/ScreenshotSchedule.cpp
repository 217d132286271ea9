#include "app/ScreenshotSchedule.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests) : requests_(std::move(requests)) {
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
}

void ScreenshotSchedule::BeforeFrame(engine::Engine& engine, double unscaledTime) {
    // A frame shows at most one shot per file; several due at once all see this frame.
    while (next_ < requests_.size() && unscaledTime + 1e-9 >= requests_[next_].time) {
        engine.render().RequestCapture(requests_[next_].file);
        ++next_;
    }
}
