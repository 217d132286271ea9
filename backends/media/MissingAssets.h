#pragma once
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "engine/platform/Assets.h"

namespace engine {

// One error line per missing or unreadable asset, however many frames trip over it. Each
// backend's devices keep their own, so every engine in a process reports what it misses.
class MissingAssets {
public:
    // Logs "Cannot load <what> <path>: <reason>" the first time `id` is reported here; thread-safe.
    void Report(AssetId id, std::string_view what, std::string_view reason);

private:
    std::mutex mutex_;
    std::unordered_set<AssetId> reported_;
};

}  // namespace engine
