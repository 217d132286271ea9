/*
 * Hands over queued input and records what the game asks of the platform. Each poll delivers the
 * queues and then counts a frame. That count drives both Now() and the frame stamped on haptics.
 */
#include "backends/headless/HeadlessBackend.h"

#include <unistd.h>

namespace engine {

HeadlessBackend::HeadlessBackend() : render_(windowSize_) {}

void HeadlessBackend::PollEvents(PlatformEvents& out) {
    out.Clear();
    out.pointer.insert(out.pointer.end(), queuedPointer_.begin(), queuedPointer_.end());
    // Needs out.buttons emptied by Clear first: whatever it held would land in the queue and be
    // delivered on the next poll.
    out.buttons.swap(queuedButtons_);
    queuedPointer_.clear();
    ++frames_;
}

void HeadlessBackend::Vibrate() {
    Record(Haptic::Type::Vibrate);
}

void HeadlessBackend::WarningHaptic() {
    Record(Haptic::Type::Warning);
}

void HeadlessBackend::Record(Haptic::Type type) {
    haptics_.Add({type, frames_, Now()});
    ++hapticCounts_[static_cast<std::size_t>(type)];
}

bool HeadlessBackend::OpenURL(std::string_view url) {
    urls_.Add(std::string(url));
    return true;
}

std::filesystem::path HeadlessBackend::PrefPath() {
    // One folder per process, so tests running side by side never share a save.
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    return base / ("siptoss-headless-" + std::to_string(getpid()));
}

void HeadlessBackend::SetWindowSize(Vec2 size) {
    windowSize_ = size;
    // The render device keeps its own copy for screenshots, so both must change together.
    render_.SetWindowSize(size);
}

}  // namespace engine
