#pragma once
#include <string_view>

#include "engine/platform/Assets.h"

namespace engine {

// One error line per missing or unreadable asset for the whole run, however many devices
// and frames trip over it.
class MissingAssets {
public:
    // Logs "Cannot load <what> <path>: <reason>" the first time `id` is reported; thread-safe.
    static void Report(AssetId id, std::string_view what, std::string_view reason);
};

}  // namespace engine
