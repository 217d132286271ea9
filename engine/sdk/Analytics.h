#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk {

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

    // Thread-safe (the service is brought up on a worker thread). A record made off the main
    // thread is written to the file at once and reaches the trace from the main thread, in a
    // coming frame.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    // Where the event file is written; empty (the default) writes no file, only the trace.
    static void SetOutputFolder(std::filesystem::path folder);
};

}  // namespace engine::sdk
