/*
 * Keeps the initialized flag and the volume in atomics on Services, and completes initialization
 * by a trip to a worker and back to the main thread.
 */
#include "engine/sdk/ads/MobileAds.h"

#include <algorithm>

#include "engine/sdk/Services.h"

namespace engine::sdk {

void MobileAds::Initialize(Services& services, std::function<void(InitializationStatus)> onComplete) {
    Dispatch& dispatch = *services.dispatch();
    services.dispatch()->ToWorker(
        [&dispatch, &initialized = services.mobileAds.initialized_, onComplete = std::move(onComplete)] {
            // Stored before the callback is queued, so onComplete finds IsInitialized true.
            initialized.store(true, std::memory_order_release);
            dispatch.ToMainThread([onComplete] {
                if (onComplete) onComplete(InitializationStatus{true});
            });
        });
}

bool MobileAds::IsInitialized(Services& services) {
    return services.mobileAds.initialized_.load(std::memory_order_acquire);
}

// Clamps to 0..1: 1.5 is stored as 1 and -0.2 as 0.
void MobileAds::SetApplicationVolume(Services& services, float v) {
    // NaN reads as 0.
    services.mobileAds.volume_.store(v >= 0.0f ? std::min(v, 1.0f) : 0.0f, std::memory_order_release);
}

float MobileAds::ApplicationVolume(Services& services) {
    return services.mobileAds.volume_.load(std::memory_order_acquire);
}

}  // namespace engine::sdk
