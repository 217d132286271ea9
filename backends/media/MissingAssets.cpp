/*
 * Logs a failed asset load once per id; the mutex guards the set of reported ids, not the logging.
 */
#include "backends/media/MissingAssets.h"

#include "engine/platform/Log.h"

namespace engine {

void MissingAssets::Report(AssetId id, std::string_view what, std::string_view reason) {
    {
        std::lock_guard lock(mutex_);
        if (!reported_.insert(id).second) return;
    }
    Log::Error("Cannot load {} {}: {}", what, Assets::FullPath(id).string(), reason);
}

}  // namespace engine
