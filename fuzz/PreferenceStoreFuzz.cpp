// The preference file's text: whatever it holds, reading keeps every key a strict reader
// would read, every value read is a string, the lenient reading of a string agrees with the
// strict one wherever that one reads, and what the store writes reads back whole.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "Require.h"
#include "engine/platform/JsonMembers.h"
#include "engine/platform/PreferenceStore.h"

using Json = nlohmann::ordered_json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PreferenceText read = engine::ParsePreferenceText(text);
    fuzz::Require(read.values.is_object(), "the values read are an object");
    for (const auto& [key, value] : read.values.items())
        fuzz::Require(value.is_string(), "every value read is a string");

    for (const engine::JsonMember& member : engine::ReadJsonMembers(text).members)
        if (member.value.is_string())
            fuzz::Require(engine::LenientJsonString(member.raw) == member.value.get<std::string>(),
                          "a string that decodes reads the same leniently");

    // A strict reader's view, when the text is one object of distinct string members.
    std::set<std::string> names;
    bool repeated = false;
    const Json strict = Json::parse(
        text,
        [&](int depth, Json::parse_event_t event, Json& value) {
            if (depth == 1 && event == Json::parse_event_t::key)
                repeated |= !names.insert(value.get<std::string>()).second;
            return true;
        },
        false);
    // That reader takes a NUL byte for the end of the text.
    bool allStrings = strict.is_object() && text.find('\0') == std::string_view::npos;
    if (allStrings)
        for (const auto& [key, value] : strict.items()) allStrings = allStrings && value.is_string();
    if (allStrings && !repeated) {
        fuzz::Require(read.values == strict, "a whole object of strings reads exactly");
        fuzz::Require(read.problems.empty(), "a whole object of strings has no problem");
    }

    // The store writes its values the way it saves them; that text must read back whole.
    const std::string written = read.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    const engine::PreferenceText again = engine::ParsePreferenceText(written);
    fuzz::Require(again.problems.empty(), "what the store writes reads whole");
    fuzz::Require(again.values == read.values, "what the store writes reads back unchanged");
    return 0;
}
