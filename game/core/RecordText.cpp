#include "game/core/RecordText.h"

#include <fmt/format.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "engine/platform/JsonMembers.h"
#include "engine/platform/TextExcerpt.h"
#include "game/core/SerializedData.h"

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

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ToJson(int value) {
    return value;
}
Json ToJson(bool value) {
    return value;
}
Json ToJson(const std::string& value) {
    return value;
}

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

const char* Expected(int) {
    return "a whole number from -2147483648 to 2147483647";
}
const char* Expected(float) {
    return "a number within the range of a float";
}
const char* Expected(bool) {
    return "true or false";
}
const char* Expected(const std::string&) {
    return "a text string";
}

// What the break in the text costs, completing "the stored text <flaw>".
const char* Consequence(engine::JsonMembers::Shape shape) {
    using Shape = engine::JsonMembers::Shape;
    switch (shape) {
        case Shape::Empty:
        case Shape::NotAnObject:
            return ", so the record keeps its current values";
        case Shape::CutOff:
        case Shape::Malformed:
            return "; the fields after that keep their current values";
        case Shape::TrailingBytes:
            return "; they are ignored";
        case Shape::Whole:
            break;
    }
    return "";
}

const Member* Find(std::string_view name) {
    for (const Member& m : kMembers)
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace

std::string WriteRecordText(const SerializedData& record, std::vector<std::string>& warnings) {
    Json stored = Json::object();
    for (const Member& m : kMembers) {
        std::visit(
            [&](auto field) {
                const auto& value = record.*field;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
                    if (!std::isfinite(value))
                        warnings.push_back(
                            fmt::format("\"{}\" is not a finite number; it is stored as 0", m.name));
                }
                stored[m.name] = ToJson(value);
            },
            m.field);
    }
    return Dump(stored);
}

std::vector<std::string> ReadRecordText(std::string_view text, SerializedData& record) {
    std::vector<std::string> problems;
    const engine::JsonMembers read = engine::ReadJsonMembers(text);
    if (!read.whole()) problems.push_back("the stored text " + read.flaw + Consequence(read.shape));
    for (const engine::JsonMember& stored : read.members) {
        if (!stored.nameRead) {
            problems.push_back(fmt::format("a member's name cannot be decoded ({}); the member is ignored",
                                           engine::TextExcerpt(stored.name)));
            continue;
        }
        const Member* m = Find(stored.name);
        if (!m) continue;
        std::visit(
            [&](auto field) {
                auto& value = record.*field;
                if (Read(stored.value, value)) return;
                const bool undecoded = stored.value.is_discarded() && stored.raw.front() == '"';
                problems.push_back(fmt::format("\"{}\" {} {}, so it keeps {}", m->name,
                                               undecoded
                                                   ? "holds a string that cannot be decoded:"
                                                   : fmt::format("should be {} but is", Expected(value)),
                                               engine::TextExcerpt(stored.raw), Dump(ToJson(value))));
            },
            m->field);
    }
    return problems;
}
