#include "engine/sdk/Analytics.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/sdk/Dispatch.h"

namespace engine::sdk {

namespace {
struct State {
    std::mutex mutex;
    std::filesystem::path folder;
    bool collection = true;
};
State& S() {
    static State state;
    return state;
}

void Record(std::string_view kind, nlohmann::ordered_json fields) {
    State& s = S();
    std::filesystem::path folder;
    {
        std::lock_guard lock(s.mutex);
        if (!s.collection) return;
        folder = s.folder;
    }
    // The engine belongs to the main thread: a worker's record reaches the trace from there.
    if (Dispatch::OnMainThread()) {
        if (Engine* e = Engine::TryCurrent()) e->trace.Emit(kind, fields);
    } else {
        Dispatch::ToMainThread([kind = std::string(kind), fields] {
            if (Engine* e = Engine::TryCurrent()) e->trace.Emit(kind, fields);
        });
    }
    if (folder.empty()) return;
    nlohmann::ordered_json line{{"kind", kind}};
    line.update(fields);
    std::lock_guard lock(s.mutex);
    std::ofstream out(folder / "analytics.jsonl", std::ios::app);
    if (!out) {
        Log::Warning("analytics: cannot append to {}", (folder / "analytics.jsonl").string());
        return;
    }
    out << line.dump() << '\n';
}

nlohmann::ordered_json ToJson(const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const Parameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return params;
}
}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().collection = enabled;
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    Record("user_property", {{"name", name}, {"value", value}});
}

void Analytics::LogEvent(std::string_view name) {
    Record("analytics", {{"name", name}, {"params", nlohmann::ordered_json::object()}});
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Record("analytics", {{"name", name}, {"params", ToJson(parameters)}});
}

void Analytics::SetOutputFolder(std::filesystem::path folder) {
    std::lock_guard lock(S().mutex);
    S().folder = std::move(folder);
}

}  // namespace engine::sdk
