#include "game/core/SaveLoadSystem.h"

#include <array>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

SaveLoadSystem* SaveLoadSystem::get = nullptr;

namespace {

using Json = nlohmann::ordered_json;
using Field = std::variant<int SerializedData::*, float SerializedData::*, bool SerializedData::*,
                           std::string SerializedData::*>;

struct Member {
    const char* name;
    Field field;
};

// The stored members, in the order they are written.
const std::array<Member, 12> kMembers{{
    {"money", &SerializedData::money},
    {"bestMoney", &SerializedData::bestMoney},
    {"character_B_AlreadySpenty", &SerializedData::character_B_AlreadySpenty},
    {"character_C_AlreadySpenty", &SerializedData::character_C_AlreadySpenty},
    {"version", &SerializedData::version},
    {"tutorialEnd", &SerializedData::tutorialEnd},
    {"language", &SerializedData::language},
    {"bgmSW", &SerializedData::bgmSW},
    {"bgmValue", &SerializedData::bgmValue},
    {"soundSW", &SerializedData::soundSW},
    {"soundValue", &SerializedData::soundValue},
    {"shockSW", &SerializedData::shockSW},
}};

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json ToJson(int value) { return value; }
Json ToJson(bool value) { return value; }
Json ToJson(const std::string& value) { return value; }

// Whole floats are written as integers ("bgmValue":0, not 0.0); others in their shortest
// float spelling, so the text reads back to the very same float.
Json ToJson(float value) {
    if (!std::isfinite(value)) return 0;
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15f) return static_cast<std::int64_t>(value);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

bool Read(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::trunc(d) != d || d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool Read(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Up to half a step beyond FLT_MAX still rounds to FLT_MAX (its shortest spelling does).
    constexpr double kLimit = static_cast<double>(FLT_MAX) + 0x1p103;
    if (!std::isfinite(d) || std::fabs(d) >= kLimit) return false;
    out = static_cast<float>(d);
    return true;
}

bool Read(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Read(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

const char* Expected(int) { return "a whole number from -2147483648 to 2147483647"; }
const char* Expected(float) { return "a number within the range of a float"; }
const char* Expected(bool) { return "true or false"; }
const char* Expected(const std::string&) { return "a text string"; }

std::string Shortened(std::string text) {
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Copies every readable member into the record; returns what went wrong with each of the others.
std::vector<std::string> Overwrite(SerializedData& record, const Json& stored) {
    std::vector<std::string> problems;
    for (const Member& m : kMembers) {
        const auto found = stored.find(m.name);
        if (found == stored.end()) continue;
        std::visit(
            [&](auto field) {
                auto& value = record.*field;
                if (Read(*found, value)) return;
                problems.push_back(fmt::format("\"{}\" should be {} but is {}, so it keeps {}", m.name,
                                               Expected(value), Shortened(Dump(*found)),
                                               Dump(ToJson(value))));
            },
            m.field);
    }
    return problems;
}

// The parsed text, or the reason it is not a JSON object.
std::variant<Json, std::string> Parse(const std::string& text) {
    if (text.empty()) return std::string("the stored text is empty");
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return fmt::format("the stored text is not valid JSON (error at byte {})", e.byte);
    } catch (const Json::exception&) {
        // A number beyond the range of a double (1e400) is refused as out of range.
        return std::string("the stored text holds a number too large to read");
    }
    if (!parsed.is_object())
        return fmt::format("the stored text is a JSON {}, not an object", parsed.type_name());
    return parsed;
}

}  // namespace

void SaveLoadSystem::Awake() { get = this; }

void SaveLoadSystem::OnDestroy() {
    if (get == this) get = nullptr;
}

bool SaveLoadSystem::HasRecord() {
    if (data) return true;
    if (!reportedNoRecord_) {
        reportedNoRecord_ = true;
        engine::Log::Error("SaveLoadSystem on \"{0}\": no SerializedData linked as data",
                           gameObject().name());
    }
    return false;
}

engine::Routine SaveLoadSystem::Init() {
    if (!HasRecord()) co_return;
    const std::string appVersion = engine::Application::version();
    if (engine::Engine::Current().prefs().HasKey(kSaveKey)) {
        DoLoad();
        if (data && data->version != appVersion) {
            if (updateVersionEvent.HasHandlers()) updateVersionEvent.Invoke();
            if (data) data->version = appVersion;
            DoSave();
        }
    } else {
        if (firstOpenEvent.HasHandlers()) firstOpenEvent.Invoke();
        if (data) data->version = appVersion;
        DoSave();
    }
    while (data && data->version != engine::Application::version()) co_await engine::NextFrame{};
}

void SaveLoadSystem::DoLoad() {
    if (!HasRecord()) return;
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    if (!prefs.HasKey(kSaveKey)) return;
    const std::string text = prefs.GetString(kSaveKey);
    auto parsed = Parse(text);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        engine::Log::Warning("Save record: {}; the record keeps its current values.{}", *reason,
                             KeepUnreadable(text));
        return;
    }
    const std::vector<std::string> problems = Overwrite(*data, std::get<Json>(parsed));
    if (problems.empty()) return;
    engine::Log::Warning("Save record: {}.{}", fmt::join(problems, "; "), KeepUnreadable(text));
}

std::string SaveLoadSystem::KeepUnreadable(const std::string& text) {
    // An empty text holds nothing worth keeping, and must not replace a copy kept earlier.
    if (text.empty()) return {};
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    if (prefs.GetString(kUnreadableKey) != text) prefs.SetString(kUnreadableKey, text);
    return fmt::format(" The stored text is kept under \"{}\".", kUnreadableKey);
}

void SaveLoadSystem::DoSave() {
    if (!HasRecord()) return;
    Json stored = Json::object();
    for (const Member& m : kMembers) {
        std::visit(
            [&](auto field) {
                const auto& value = data.get()->*field;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
                    if (!std::isfinite(value))
                        engine::Log::Warning("Save record: \"{}\" is not a finite number; it is stored as 0.",
                                             m.name);
                }
                stored[m.name] = ToJson(value);
            },
            m.field);
    }
    engine::Engine::Current().prefs().SetString(kSaveKey, Dump(stored));
}
