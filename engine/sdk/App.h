#pragma once
#include <atomic>
#include <optional>
#include <string_view>

#include "engine/sdk/Task.h"

namespace engine::sdk {

class Services;

// What the dependency check found; only Available lets the services start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The enumerator's own name ("Available", "UnavailableMissing").
std::string_view DependencyStatusName(DependencyStatus status);

// The services' app object: the check of what the services need before they can start.
class App {
public:
    // Main thread. Checks (and on a phone would fix) the services' dependencies on the SDK's
    // worker thread; the desktop has all of them unless a test says otherwise.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync(Services& services);
    // Tests: the status every later check of these services reports; std::nullopt restores the real answer.
    static void ForceDependencyStatus(Services& services, std::optional<DependencyStatus> status);

private:
    // -1: no forced status.
    std::atomic<int> forced_{-1};
};

}  // namespace engine::sdk
