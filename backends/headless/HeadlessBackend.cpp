#include "backends/headless/HeadlessBackend.h"

#include <unistd.h>

#include <algorithm>

namespace engine {

HeadlessBackend::HeadlessBackend() : render_(windowSize_) {}

void HeadlessBackend::PollEvents(PlatformEvents& out) {
    out.Clear();
    out.quit = queuedQuit_;
    out.pointer.insert(out.pointer.end(), queuedPointer_.begin(), queuedPointer_.end());
    for (std::string& key : queuedKeys_) out.keys.push_back(std::move(key));
    queuedQuit_ = false;
    queuedPointer_.clear();
    queuedKeys_.clear();
    ++frames_;
}

void HeadlessBackend::Vibrate() { haptics_.push_back({Haptic::Type::Vibrate, frames_, Now()}); }

void HeadlessBackend::WarningHaptic() { haptics_.push_back({Haptic::Type::Warning, frames_, Now()}); }

int HeadlessBackend::Count(Haptic::Type type) const {
    return static_cast<int>(std::count_if(haptics_.begin(), haptics_.end(), [&](const Haptic& h) { return h.type == type; }));
}

bool HeadlessBackend::OpenURL(std::string_view url) {
    urls_.emplace_back(url);
    return true;
}

std::filesystem::path HeadlessBackend::PrefPath() {
    if (!prefPath_.empty()) return prefPath_;
    // One folder per process, so tests running side by side never share a save.
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    return base / ("siptoss-headless-" + std::to_string(getpid()));
}

void HeadlessBackend::SetWindowSize(Vec2 size) {
    windowSize_ = size;
    render_.SetWindowSize(size);
}

}  // namespace engine
