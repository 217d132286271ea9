/*
 * Records a few instants as frames are presented and turns them into start-up time, frame rate and
 * CPU cost when Print is called. Presented keeps only the first, second, latest and first menu
 * frame, so no history grows with the run.
 */
#include "app/FrameStats.h"

#include <time.h>

#include <cstdio>

namespace {

// Every thread of the process, the renderer's among them, as `time` counts user + system.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Milliseconds(FrameStats::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

FrameStats::FrameStats() : start_(Clock::now()) {}

void FrameStats::Presented(bool menuShown) {
    const auto now = Clock::now();
    ++presented_;
    if (presented_ == 1) firstPresent_ = now;
    if (presented_ == 2) secondPresent_ = now;
    lastPresent_ = now;
    if (menuShown && !menuPresent_) {
        menuPresent_ = now;
        menuFrame_ = presented_;
        menuCpuSeconds_ = ProcessCpuSeconds();
    }
}

void FrameStats::Print(const std::string& renderer) const {
    const double firstMs = firstPresent_ ? Milliseconds(*firstPresent_ - start_) : 0.0;
    double fps = 0;
    // The first interval is left out, so N frames leave N - 2 intervals: 62 frames with 1000 ms
    // between the second and the last print 60.0.
    if (secondPresent_ && lastPresent_ && presented_ > 2) {
        const double ms = Milliseconds(*lastPresent_ - *secondPresent_);
        if (ms > 0) fps = static_cast<double>(presented_ - 2) * 1000.0 / ms;
    }
    std::printf("renderer=%s\nfirst_present_ms=%.1f\nsteady_fps=%.1f\n", renderer.c_str(), firstMs, fps);
    if (!menuPresent_) return;
    // The menu's own frame is not counted, because its CPU reading was taken after it was
    // presented: menu at frame 100 of 150 leaves 50.
    const std::uint64_t after = presented_ - menuFrame_;
    const double cpuMs =
        after > 0 ? (ProcessCpuSeconds() - menuCpuSeconds_) * 1000.0 / static_cast<double>(after) : 0.0;
    std::printf("menu_first_ms=%.1f\nframes_after_menu=%llu\ncpu_ms_per_frame_after_menu=%.4f\n",
                Milliseconds(*menuPresent_ - start_), static_cast<unsigned long long>(after), cpuMs);
}
