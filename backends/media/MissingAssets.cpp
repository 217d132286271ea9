#include "backends/media/MissingAssets.h"

#include <mutex>
#include <unordered_set>

#include "engine/platform/Log.h"

namespace engine {

void MissingAssets::Report(AssetId id, std::string_view what, std::string_view reason) {
    static std::mutex mutex;
    static std::unordered_set<AssetId> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(id).second) return;
    }
    Log::Error("Cannot load {} {}: {}", what, Assets::FullPath(id).string(), reason);
}

}  // namespace engine
