/*
 * Sorts the shots by time once, then walks them with an index that only moves forward. Failures
 * arrive through the renderer's callbacks, so Finish can count only those that have already run.
 */
#include "app/ScreenshotSchedule.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests)
    : requests_(std::move(requests)) {
    // Stable, so shots for the same time keep their command line order.
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
}

// The 1e-9 s of slack lets a time summed to 0.9999999999 satisfy a shot at 1.0.
void ScreenshotSchedule::BeforeFrame(engine::Engine& engine, double unscaledTime) {
    // A frame shows at most one shot per file; several due at once all see this frame.
    while (next_ < requests_.size() && unscaledTime + 1e-9 >= requests_[next_].time) {
        engine.render().RequestCapture(requests_[next_].file, [this](bool written) {
            if (!written) ++failed_;
        });
        ++next_;
    }
}

bool ScreenshotSchedule::Finish(double endTime) const {
    for (std::size_t i = next_; i < requests_.size(); ++i)
        engine::Log::Error(
            "Screenshot {} was not written: its time {} s was never reached (the run ended at {:.3f} s)",
            requests_[i].file, requests_[i].time, endTime);
    return next_ == requests_.size() && failed_ == 0;
}
