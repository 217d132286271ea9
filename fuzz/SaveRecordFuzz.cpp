// The saved record's text: whatever is stored under "saveFile", reading it keeps every member
// that a strict reader would read, and what the game then writes reads back to the very same
// record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Require.h"
#include "game/core/RecordText.h"
#include "game/core/SerializedData.h"
#include "game/text/TamrikToolkit.h"

namespace {

using Json = nlohmann::ordered_json;

struct Fields {
    int money, bestMoney, b, c;
    std::string version;
    bool tutorialEnd;
    std::string language;
    bool bgmSW;
    float bgmValue;
    bool soundSW;
    float soundValue;
    bool shockSW;
    bool operator==(const Fields&) const = default;
};

Fields Read(const SerializedData& d) {
    return {d.money,
            d.bestMoney,
            d.character_B_AlreadySpenty,
            d.character_C_AlreadySpenty,
            d.version,
            d.tutorialEnd,
            d.language,
            d.bgmSW,
            d.bgmValue,
            d.soundSW,
            d.soundValue,
            d.shockSW};
}

// Values no text is likely to hold, so a field that keeps its value shows.
void Mark(SerializedData& d) {
    d.money = d.bestMoney = d.character_B_AlreadySpenty = d.character_C_AlreadySpenty = -7;
    d.version = d.language = "unset";
    d.tutorialEnd = d.bgmSW = d.soundSW = d.shockSW = true;
    d.bgmValue = d.soundValue = -7.5f;
}

// The text parsed strictly, when it is one object whose members are all distinct.
bool StrictObject(std::string_view text, Json& parsed) {
    // That reader takes a NUL byte for the end of the text.
    if (text.find('\0') != std::string_view::npos) return false;
    std::set<std::string> names;
    bool repeated = false;
    auto noteNames = [&](int depth, Json::parse_event_t event, Json& value) {
        if (depth == 1 && event == Json::parse_event_t::key)
            repeated |= !names.insert(value.get<std::string>()).second;
        return true;
    };
    parsed = Json::parse(text, noteNames, false);
    return parsed.is_object() && !repeated;
}

// What a field must hold after reading a strict text's member of that name.
void CheckMember(const Json& v, int field, std::string_view name) {
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
            fuzz::Require(field == v.get<int>(), name);
    } else if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<std::int64_t>() <= kMax) {
        fuzz::Require(field == v.get<int>(), name);
    }
}
void CheckMember(const Json& v, const std::string& field, std::string_view name) {
    if (v.is_string()) fuzz::Require(field == v.get<std::string>(), name);
}
void CheckMember(const Json& v, bool field, std::string_view name) {
    if (v.is_boolean()) fuzz::Require(field == v.get<bool>(), name);
}
void CheckMember(const Json& v, float field, std::string_view name) {
    if (v.is_number() && std::fabs(v.get<double>()) <= 1e38) {
        fuzz::Require(field == static_cast<float>(v.get<double>()), name);
    }
}

void CheckAgainstStrict(const Json& parsed, const SerializedData& d) {
    auto check = [&](const char* name, const auto& field) {
        if (parsed.contains(name))
            CheckMember(parsed[name], field, std::string("a readable ") + name + " is read");
    };
    check("money", d.money);
    check("bestMoney", d.bestMoney);
    check("character_B_AlreadySpenty", d.character_B_AlreadySpenty);
    check("character_C_AlreadySpenty", d.character_C_AlreadySpenty);
    check("version", d.version);
    check("tutorialEnd", d.tutorialEnd);
    check("language", d.language);
    check("bgmSW", d.bgmSW);
    check("bgmValue", d.bgmValue);
    check("soundSW", d.soundSW);
    check("soundValue", d.soundValue);
    check("shockSW", d.shockSW);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SerializedData record;
    Mark(record);
    TamrikToolkit::JsonToData(text, record);

    Json strict;
    if (StrictObject(text, strict)) CheckAgainstStrict(strict, record);

    fuzz::Require(UnstorableValues(record).empty(), "every value read can be written");
    const std::string written = TamrikToolkit::DataToJson(record);
    SerializedData again;
    const std::vector<std::string> problems = TamrikToolkit::JsonToData(written, again);
    fuzz::Require(problems.empty(), "what is written reads whole");
    fuzz::Require(Read(again) == Read(record), "a written record reads back unchanged");
    return 0;
}
