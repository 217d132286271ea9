#pragma once
#include <optional>
#include <string_view>

#include "engine/sdk/Task.h"

namespace engine::sdk {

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
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // Tests: the status every later check reports; std::nullopt restores the real answer.
    static void ForceDependencyStatus(std::optional<DependencyStatus> status);
};

}  // namespace engine::sdk
