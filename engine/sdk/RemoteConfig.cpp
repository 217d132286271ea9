/*
 * A fetch takes its settings under the mutex, then reads and parses the file on the worker, and
 * only afterwards stores the values or the failure. Values pass through two stages: a successful
 * fetch fills the fetched set, and activation copies that into the active set, the only one
 * lookups read. The mutex guards all of this state but is not held during file reading.
 */
#include "engine/sdk/RemoteConfig.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/OutsideFile.h"
#include "engine/sdk/Services.h"

namespace engine::sdk {

namespace {
// The defaults describe a successful read of nothing, which is what the early returns for an empty
// path and a missing file rely on.
struct SourceRead {
    bool ok = true;
    nlohmann::json values = nlohmann::json::object();
    std::string problem;
};

SourceRead ReadSource(const std::filesystem::path& file) {
    // Far more than any configuration holds; a FIFO or a device in its place is refused at once.
    constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    SourceRead read;
    if (file.empty()) return read;
    const OutsideFileRead text = ReadOutsideFile(file, kMaxBytes);
    if (text.status == OutsideFileRead::Status::Missing) return read;
    if (!text.ok()) {
        read.ok = false;
        read.problem = text.error;
        return read;
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text.text);
    } catch (const nlohmann::json::exception& e) {
        // The reader's own words, without its "[json.exception...]" tag or the text it quotes,
        // which may be as long as the file.
        std::string_view why = e.what();
        why = why.substr(0, why.find("; last read"));
        const std::size_t tag = why.find("] ");
        read.ok = false;
        read.problem = fmt::format("{}: not valid JSON: {}", file.string(),
                                   tag == std::string_view::npos ? why : why.substr(tag + 2));
        return read;
    }
    if (!parsed.is_object()) {
        read.ok = false;
        read.problem = file.string() + ": not a JSON object";
        return read;
    }
    read.values = std::move(parsed);
    return read;
}
}  // namespace

RemoteConfig& RemoteConfig::DefaultInstance(Services& services) {
    return services.remoteConfig;
}

// Callers hold the mutex, since it guards the clock function too. The clock therefore runs under
// the lock and must not call back into this object.
std::chrono::system_clock::time_point RemoteConfig::Now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

Task<void> RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    TaskSource<void> source(services_.dispatch());
    FetchOutcome outcome;
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        outcome = next_;
        // A forced outcome is used up here, when the fetch is requested, not when the worker runs
        // it.
        next_ = FetchOutcome::FromSource;
        // Only a success counts as fresh: with a one-hour expiration, a success 10 minutes ago
        // ends the task at once, while a later failure makes the next call fetch again. A forced
        // outcome skips this shortcut.
        const bool fresh = everFetched_ && info_.lastFetchStatus == LastFetchStatus::Success &&
                           Now() - info_.fetchTime < cacheExpiration;
        if (fresh && outcome == FetchOutcome::FromSource) {
            source.SetResult();
            return source.task();
        }
        // This status stays until RunFetch replaces it, and a fetch forced to stay pending never
        // does.
        info_.lastFetchStatus = LastFetchStatus::Pending;
        file = source_;
    }
    services_.dispatch()->ToWorker([this, outcome, file, source] { RunFetch(outcome, file, source); });
    return source.task();
}

void RemoteConfig::RunFetch(FetchOutcome outcome, std::filesystem::path file,
                            const TaskSource<void>& source) {
    SourceRead read;
    if (outcome == FetchOutcome::FromSource || outcome == FetchOutcome::Success) read = ReadSource(file);
    // A forced success must not fail on a bad file, so the bad read is swapped for an empty
    // successful one, which also silences the warning.
    if (outcome == FetchOutcome::Success && !read.ok) read = SourceRead{};
    // The game's own line says only that the fetch failed; which file and why is said here.
    if (!read.ok) Log::Warning("Remote config: cannot use {}", read.problem);
    // Each path below unlocks before it ends the task, so nothing set off by that runs under the
    // mutex.
    std::unique_lock lock(mutex_);
    const auto now = Now();
    if (outcome == FetchOutcome::Pending) {
        lock.unlock();
        source.SetCanceled();
        return;
    }
    if (outcome == FetchOutcome::Throttled) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = now + kThrottleWindow;
        lock.unlock();
        source.SetException("fetch throttled");
        return;
    }
    if (outcome == FetchOutcome::Failure || !read.ok) {
        // A failure leaves the earlier fetched values and their fetch time alone, so they can
        // still be activated.
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        lock.unlock();
        source.SetException(read.ok ? std::string("fetch failed") : read.problem);
        return;
    }
    // The new values replace the earlier set whole; keys missing from the file are gone after the
    // next activation.
    fetched_ = std::move(read.values);
    fetchedIsNewer_ = true;
    everFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = now;
    lock.unlock();
    source.SetResult();
}

Task<bool> RemoteConfig::ActivateAsync() {
    TaskSource<bool> source(services_.dispatch());
    services_.dispatch()->ToWorker([this, source] {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            if (fetchedIsNewer_) {
                // The comparison is by content: activating {"a":1} over an empty set reports true,
                // and activating an identical later fetch reports false.
                changed = active_ != fetched_;
                active_ = fetched_;
                fetchedIsNewer_ = false;
            }
        }
        source.SetResult(changed);
    });
    return source.task();
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

std::optional<std::string> RemoteConfig::GetString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    // A stored 5 comes back as "5" and a stored null as "null"; only an absent key gives nullopt.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

void RemoteConfig::SetSource(std::filesystem::path file) {
    // A fetch already requested keeps the path it copied, so a new one counts from the next
    // request.
    std::lock_guard lock(mutex_);
    source_ = std::move(file);
}

void RemoteConfig::SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void RemoteConfig::ForceNextFetch(FetchOutcome outcome) {
    // There is a single slot, so a second call before the next fetch replaces the first.
    std::lock_guard lock(mutex_);
    next_ = outcome;
}

}  // namespace engine::sdk
