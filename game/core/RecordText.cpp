/*
 * Converts the save record to and from JSON through one table, kMembers, which pairs a stored name
 * with a pointer to a field. The functions visit that pointer, and the field's type picks the
 * matching ToJson, Read or Expected overload, so a new field of a known type needs just a table
 * entry. Writing follows table order, while reading follows the order of the incoming object and
 * looks names up in the table. The two warning functions inspect a record without changing it.
 */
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

#include "game/core/SerializedData.h"
#include "game/text/TamrikToolkit.h"

namespace {

using Json = nlohmann::ordered_json;
using Field = std::variant<int SerializedData::*, float SerializedData::*, bool SerializedData::*,
                           std::string SerializedData::*>;

// The name is the key in stored text: after a rename, from_json would skip values saved under the
// old one.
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
    // The bound lies below 2^53, well inside the range of int64, so the cast is well defined.
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15f) return static_cast<std::int64_t>(value);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // Going through the text avoids widening noise: 0.1f becomes the double 0.1 and is written as
    // 0.1, where a direct cast would give 0.10000000149011612.
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

bool Read(const Json& v, int& out) {
    // Must come before the signed test, which in this library is also true for unsigned numbers.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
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
    // A whole number spelt as a float is accepted: 5.0 reads as 5, while 5.5 and 3e9 are refused.
    // The range is checked before the cast, since casting a double beyond int is undefined.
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
    // Tested while still a double, because converting a value too large for a float is undefined;
    // 1e39 is refused here.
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

// The argument of these overloads is unused: its type alone selects the wording that
// JsonFieldError carries.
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

// Names must match exactly, including case; null means that no field has this name.
const Member* Find(std::string_view name) {
    for (const Member& m : kMembers)
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const SerializedData& record) {
    // Drops whatever j held before. The ordered JSON type keeps insertion order, so the table
    // fixes the order of the text.
    j = Json::object();
    for (const Member& m : kMembers)
        std::visit([&](auto field) { j[m.name] = ToJson(record.*field); }, m.field);
}

// Fields that j does not mention keep their present values. A throw does not undo members already
// taken: {"money":5,"bgmSW":1} sets money to 5, then throws because 1 is not a boolean.
void from_json(const nlohmann::ordered_json& j, SerializedData& record) {
    if (!j.is_object()) throw JsonFieldError("a JSON object");
    for (const auto& member : j.items()) {
        const Member* m = Find(member.key());
        if (!m) continue;
        std::visit(
            [&](auto field) {
                auto& target = record.*field;
                // Read fills a temporary of the field's own type, and the field is assigned only
                // once that has succeeded.
                std::decay_t<decltype(target)> read{};
                if (!Read(member.value(), read)) throw JsonFieldError(Expected(target));
                target = std::move(read);
            },
            m->field);
    }
}

std::vector<std::string> UnstorableValues(const SerializedData& record) {
    std::vector<std::string> warnings;
    for (const Member& m : kMembers) {
        std::visit(
            [&](auto field) {
                const auto& value = record.*field;
                // The finite test is compiled for float fields alone. Its message promises the 0
                // that ToJson(float) writes, so the two must change together.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
                    if (!std::isfinite(value))
                        warnings.push_back(
                            fmt::format("\"{}\" is not a finite number; it is stored as 0", m.name));
                }
            },
            m.field);
    }
    return warnings;
}

std::vector<std::string> NegativeAmounts(const SerializedData& record) {
    std::vector<std::string> warnings;
    for (const Member& m : kMembers) {
        // Null for fields that are not int, which the condition below tests before it follows the
        // pointer.
        const auto* amount = std::get_if<int SerializedData::*>(&m.field);
        // The prefix covers both character payments, and would take in a later int field named the
        // same way. A negative bestMoney is not reported.
        const bool paid = std::string_view(m.name).starts_with("character_");
        if (amount && (m.name == std::string_view("money") || paid) && record.**amount < 0)
            warnings.push_back(
                fmt::format("\"{}\" is negative ({}); it is kept as stored", m.name, record.**amount));
    }
    return warnings;
}
