#pragma once
#include <mutex>
#include <unordered_map>

#include "engine/platform/Assets.h"

namespace engine {

// Clip lengths from their WAV headers, each file read once, for the mixers that keep time
// without playing anything. Thread-safe.
class ClipDurations {
public:
    // Seconds of `clip`; 0 for no clip and for a missing or unreadable file (reported once).
    double Seconds(AssetId clip);

private:
    std::mutex mutex_;
    std::unordered_map<AssetId, double> seconds_;
};

}  // namespace engine
