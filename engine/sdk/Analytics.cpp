/*
 * Each static call builds a JSON record, which is dropped while collection is off and otherwise
 * goes through the dispatcher's output path. There it is emitted as a trace event first and then,
 * if a folder is set, appended to a file as one line. The mutex guards the collection flag and the
 * folder, which can be set on a different thread from the one that writes.
 */
#include "engine/sdk/Analytics.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Services.h"

namespace engine::sdk {

namespace {
nlohmann::ordered_json ToJson(const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Visiting keeps each value's own type, so an integer 3 is written as 3 and a double as 3.0.
    // If a name occurs twice, the last value wins.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return params;
}
}  // namespace

void Analytics::Record(std::string_view kind, nlohmann::ordered_json fields) {
    {
        // The lock must end before Output, which on the main thread runs Write at once, and Write
        // takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (!collection_) return;
    }
    // The output may run after the caller has returned, so it owns copies of its data.
    services_.dispatch()->Output(
        [this, kind = std::string(kind), fields = std::move(fields)] { Write(kind, fields); });
}

void Analytics::Write(const std::string& kind, const nlohmann::ordered_json& fields) {
    services_.engine().trace.Emit(kind, fields);
    std::filesystem::path folder;
    {
        std::lock_guard lock(mutex_);
        folder = folder_;
    }
    if (folder.empty()) return;
    nlohmann::ordered_json line{{"kind", kind}};
    line.update(fields);
    // On a first start the first records come before the first save has made the folder.
    std::error_code made;
    // With the error code this call does not throw; a folder that could not be made shows up as
    // the failed open below.
    std::filesystem::create_directories(folder, made);
    std::ofstream out(folder / "analytics.jsonl", std::ios::app);
    if (!out) {
        Log::Warning("analytics: cannot append to {}", (folder / "analytics.jsonl").string());
        return;
    }
    out << line.dump() << '\n';
}

void Analytics::SetAnalyticsCollectionEnabled(Services& services, bool enabled) {
    Analytics& self = services.analytics;
    std::lock_guard lock(self.mutex_);
    self.collection_ = enabled;
}

void Analytics::SetUserProperty(Services& services, std::string_view name, std::string_view value) {
    services.analytics.Record("user_property", {{"name", name}, {"value", value}});
}

void Analytics::LogEvent(Services& services, std::string_view name) {
    services.analytics.Record("analytics", {{"name", name}, {"params", nlohmann::ordered_json::object()}});
}

void Analytics::LogEvent(Services& services, std::string_view name,
                         const std::vector<Parameter>& parameters) {
    services.analytics.Record("analytics", {{"name", name}, {"params", ToJson(parameters)}});
}

void Analytics::SetOutputFolder(Services& services, std::filesystem::path folder) {
    Analytics& self = services.analytics;
    std::lock_guard lock(self.mutex_);
    self.folder_ = std::move(folder);
}

}  // namespace engine::sdk
