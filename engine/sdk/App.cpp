/*
 * Answers the dependency check through a task completed on the SDK worker, with an optional forced
 * result. The override is one atomic integer, written by the caller's thread and read by the
 * worker's job.
 */
#include "engine/sdk/App.h"

#include "engine/sdk/Services.h"

namespace engine::sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

Task<DependencyStatus> App::CheckAndFixDependenciesAsync(Services& services) {
    TaskSource<DependencyStatus> source(services.dispatch());
    services.dispatch()->ToWorker([source, &forced = services.app.forced_] {
        // Read when the job runs, not when it is posted, so a status forced in between still
        // counts. Negative means Available; 3 is cast back to UnavailableMissing.
        const int f = forced.load(std::memory_order_acquire);
        source.SetResult(f < 0 ? DependencyStatus::Available : static_cast<DependencyStatus>(f));
    });
    return source.task();
}

void App::ForceDependencyStatus(Services& services, std::optional<DependencyStatus> status) {
    services.app.forced_.store(status ? static_cast<int>(*status) : -1, std::memory_order_release);
}

}  // namespace engine::sdk
