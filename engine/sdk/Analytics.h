#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk {

class Services;

using ParameterValue = std::variant<std::string, std::int64_t, double>;

struct Parameter {
    std::string name;
    ParameterValue value;
};

// The analytics service's stand-in: every event and user property is traced
// ("analytics", "user_property") and appended as a JSON line to analytics.jsonl in the save folder.
class Analytics {
public:
    // Standard names, as the service's conventions spell them.
    static constexpr const char* kEventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* kEventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* kEventSelectContent = "select_content";
    static constexpr const char* kEventLevelUp = "level_up";
    static constexpr const char* kEventUnlockAchievement = "unlock_achievement";
    static constexpr const char* kEventPostScore = "post_score";
    static constexpr const char* kEventTutorialBegin = "tutorial_begin";
    static constexpr const char* kEventTutorialComplete = "tutorial_complete";
    static constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* kParameterValue = "value";
    static constexpr const char* kParameterItemName = "item_name";
    static constexpr const char* kParameterContentType = "content_type";
    static constexpr const char* kParameterItemId = "item_id";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kParameterCharacter = "character";
    static constexpr const char* kParameterAchievementId = "achievement_id";
    static constexpr const char* kParameterScore = "score";

    // The main thread or the SDK's worker (the service is brought up there). A record made on
    // the main thread is traced and written at once; one made elsewhere when the frame settles.
    static void SetAnalyticsCollectionEnabled(Services& services, bool enabled);
    static void SetUserProperty(Services& services, std::string_view name, std::string_view value);
    static void LogEvent(Services& services, std::string_view name);
    static void LogEvent(Services& services, std::string_view name, const std::vector<Parameter>& parameters);
    // Where the event file is written; empty (the default) writes no file, only the trace.
    static void SetOutputFolder(Services& services, std::filesystem::path folder);

    // One engine's analytics; its Services makes it.
    explicit Analytics(Services& services) : services_(services) {}

private:
    void Record(std::string_view kind, nlohmann::ordered_json fields);
    // Main thread.
    void Write(const std::string& kind, const nlohmann::ordered_json& fields);

    Services& services_;
    std::mutex mutex_;
    std::filesystem::path folder_;
    bool collection_ = true;
};

}  // namespace engine::sdk
