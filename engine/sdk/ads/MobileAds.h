#pragma once
#include <functional>

#include "engine/sdk/ads/AdTypes.h"

namespace engine::sdk {

// The ad network's SDK as a whole.
class MobileAds {
public:
    // Main thread. Starts the SDK; `onComplete` runs on the main thread once it is ready.
    // Adverts may be requested before that.
    static void Initialize(std::function<void(InitializationStatus)> onComplete);
    static bool IsInitialized();
    // Any thread. The volume of adverts with sound, clamped to 0..1.
    static void SetApplicationVolume(float volume);
    static float ApplicationVolume();
};

}  // namespace engine::sdk
