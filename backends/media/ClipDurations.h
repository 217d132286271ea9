#pragma once
#include <mutex>
#include <unordered_map>

#include "backends/media/MissingAssets.h"
#include "engine/platform/Assets.h"

namespace engine {

// Clip lengths from their WAV headers, each file read once, for the mixers that keep time
// without playing anything. Thread-safe.
class ClipDurations {
public:
    // Reports what it cannot read to `missing`.
    explicit ClipDurations(MissingAssets& missing) : missing_(missing) {}
    // Seconds of `clip`; 0 for no clip and for a missing or unreadable file (reported once).
    double Seconds(AssetId clip);

private:
    MissingAssets& missing_;
    std::mutex mutex_;
    std::unordered_map<AssetId, double> seconds_;
};

}  // namespace engine
