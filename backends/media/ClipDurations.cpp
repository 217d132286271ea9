/*
 * Looks clip lengths up in a locked cache and, on a miss, reads the file outside the lock.
 */
#include "backends/media/ClipDurations.h"

#include "backends/media/WavFile.h"

namespace engine {

double ClipDurations::Seconds(AssetId clip) {
    if (clip == 0) return 0;
    {
        std::lock_guard lock(mutex_);
        auto it = seconds_.find(clip);
        if (it != seconds_.end()) return it->second;
    }
    double seconds = WavFile::ReadDuration(Assets::FullPath(clip));
    if (seconds < 0) {
        missing_.Report(clip, "sound", "missing or not a WAV file");
        // Stored like a real length, so later calls do not read the bad file again.
        seconds = 0;
    }
    std::lock_guard lock(mutex_);
    return seconds_.emplace(clip, seconds).first->second;
}

}  // namespace engine
