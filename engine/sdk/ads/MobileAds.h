#pragma once
#include <atomic>
#include <functional>

#include "engine/sdk/ads/AdTypes.h"

namespace engine::sdk {

class Services;

// The ad network's SDK as a whole, one per engine.
class MobileAds {
public:
    // Main thread. Starts the SDK on its worker; `onComplete` runs on the main thread once it
    // is ready. Adverts may be requested before that.
    static void Initialize(Services& services, std::function<void(InitializationStatus)> onComplete);
    static bool IsInitialized(Services& services);
    // Any thread. The volume of adverts with sound, clamped to 0..1.
    static void SetApplicationVolume(Services& services, float volume);
    static float ApplicationVolume(Services& services);

private:
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> initialized_{false};
};

}  // namespace engine::sdk
