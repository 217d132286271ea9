// TamrikToolkit's conversion of a JSON text into a record, one member at a time.
#include <fmt/format.h>

#include "engine/platform/JsonMembers.h"
#include "engine/platform/TextExcerpt.h"
#include "game/text/TamrikToolkit.h"

namespace {

using Json = nlohmann::ordered_json;

// Bytes that are not valid UTF-8 are replaced instead of making dump throw, so a message can quote
// such a value.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What the break in the text costs, completing "the text <flaw>".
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

}  // namespace

// Feeds the record one member at a time, so a refused value costs only its own field. A flaw in
// the text as a whole is reported first, and the members that were read are still applied.
std::vector<std::string> TamrikToolkit::ReadFields(std::string_view text,
                                                   const std::function<void(const Json&)>& take,
                                                   const std::function<Json()>& current) {
    std::vector<std::string> problems;
    const engine::JsonMembers read = engine::ReadJsonMembers(text);
    if (!read.whole()) problems.push_back("the text " + read.flaw + Consequence(read.shape));
    // Taken once, since only its names are consulted; values changed by later members do not
    // matter here.
    const Json fields = current();
    for (const engine::JsonMember& stored : read.members) {
        if (!stored.nameRead) {
            problems.push_back(fmt::format("a member's name cannot be decoded ({}); the member is ignored",
                                           engine::TextExcerpt(stored.name)));
            continue;
        }
        if (!fields.contains(stored.name)) continue;
        // Runs only when a message needs it and asks for the record afresh, so earlier members are
        // already counted: with money at 5 and a new value refused, the message ends in "so it
        // keeps 5".
        auto keeps = [&] { return Dump(current()[stored.name]); };
        if (stored.value.is_discarded() && stored.raw.front() == '"') {
            problems.push_back(fmt::format("\"{}\" holds a string that cannot be decoded: {}, so it keeps {}",
                                           stored.name, engine::TextExcerpt(stored.raw), keeps()));
            continue;
        }
        // The record's from_json takes an object, so the lone value is wrapped under its own name.
        Json member = Json::object();
        member[stored.name] = stored.value;
        // JsonFieldError has to be caught first: it derives from std::exception, whose handler
        // would otherwise take it and lose the "should be" wording.
        try {
            take(member);
        } catch (const JsonFieldError& e) {
            problems.push_back(fmt::format("\"{}\" should be {} but is {}, so it keeps {}", stored.name,
                                           e.what(), engine::TextExcerpt(stored.raw), keeps()));
        } catch (const std::exception& e) {
            problems.push_back(fmt::format("\"{}\" cannot take {} ({}), so it keeps {}", stored.name,
                                           engine::TextExcerpt(stored.raw), e.what(), keeps()));
        }
    }
    return problems;
}
