#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/Task.h"

namespace engine::sdk {

class Services;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// What the last fetch did. Times are wall-clock; a time never set is the clock's epoch.
struct ConfigInfo {
    std::chrono::system_clock::time_point fetchTime;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime;
};

// The remote key-value configuration's stand-in, one per engine: a fetch reads a local JSON
// object file on the SDK's worker thread (a missing file is a successful fetch of nothing);
// activation makes the fetched values the ones read. Thread-safe.
class RemoteConfig {
public:
    // How the next fetch ends, for tests; FromSource is the ordinary behaviour.
    enum class FetchOutcome { FromSource, Success, Failure, Throttled, Pending };
    // How long a forced throttle lasts.
    static constexpr std::chrono::hours kThrottleWindow{1};

    static RemoteConfig& DefaultInstance(Services& services);

    // Any thread. Fetches unless the values fetched last are younger than `cacheExpiration`.
    // The task faults on a failed or throttled fetch; it is canceled when the fetch stays pending.
    Task<void> FetchAsync(std::chrono::seconds cacheExpiration);
    // Any thread. Makes the last fetched values active; the result says whether anything changed.
    Task<bool> ActivateAsync();
    ConfigInfo Info() const;
    // An active value as text (strings as they are, other values as JSON); nullopt if absent.
    std::optional<std::string> GetString(std::string_view key) const;

    // The file a fetch reads (the app sets it; empty reads nothing).
    void SetSource(std::filesystem::path file);
    // The wall clock used for fetch and throttle times (replays and tests may fix it). It is
    // read on the worker too, so it must read nothing that only the main thread may.
    void SetClock(std::function<std::chrono::system_clock::time_point()> clock);
    // Tests: how the next fetch ends (once; then back to FromSource).
    void ForceNextFetch(FetchOutcome outcome);

    // One engine's configuration; its Services makes it.
    explicit RemoteConfig(Services& services) : services_(services) {}

private:
    std::chrono::system_clock::time_point Now() const;
    // Worker: ends `source` for one fetch.
    void RunFetch(FetchOutcome outcome, std::filesystem::path file, const TaskSource<void>& source);

    Services& services_;
    mutable std::mutex mutex_;
    std::filesystem::path source_;
    std::function<std::chrono::system_clock::time_point()> clock_;
    FetchOutcome next_ = FetchOutcome::FromSource;
    ConfigInfo info_;
    bool everFetched_ = false;
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    bool fetchedIsNewer_ = false;
};

}  // namespace engine::sdk
