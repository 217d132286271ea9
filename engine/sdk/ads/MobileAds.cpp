#include "engine/sdk/ads/MobileAds.h"

#include <algorithm>
#include <atomic>

#include "engine/sdk/Dispatch.h"

namespace engine::sdk {

namespace {
std::atomic<float> volume{1.0f};
std::atomic<bool> initialized{false};
}  // namespace

void MobileAds::Initialize(std::function<void(InitializationStatus)> onComplete) {
    Dispatch::Attach();
    Dispatch::ToWorker([onComplete = std::move(onComplete)] {
        initialized.store(true, std::memory_order_release);
        Dispatch::ToMainThread([onComplete] {
            if (onComplete) onComplete(InitializationStatus{true});
        });
    });
}

bool MobileAds::IsInitialized() {
    return initialized.load(std::memory_order_acquire);
}

void MobileAds::SetApplicationVolume(float v) {
    volume.store(v >= 0.0f ? std::min(v, 1.0f) : 0.0f, std::memory_order_release);  // NaN reads as 0
}

float MobileAds::ApplicationVolume() {
    return volume.load(std::memory_order_acquire);
}

}  // namespace engine::sdk
