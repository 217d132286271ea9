#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One member of a JSON object as it stands in the text.
struct JsonMember {
    // The decoded name; when the name does not decode, its text as stored and nameRead false.
    std::string name;
    bool nameRead = true;
    // The value's text as stored (a view into the text that was read).
    std::string_view raw;
    // The decoded value when it is a string, number, true, false or null that decodes; a
    // discarded value for an array or object (never decoded) and for a scalar that does not
    // (a number beyond a double, a lone surrogate, bad UTF-8, a misspelt literal).
    nlohmann::ordered_json value = nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
};

// What can be read of a text meant to hold one JSON object.
struct JsonMembers {
    enum class Shape {
        Whole,          // one object and nothing else but white space
        Empty,          // nothing but white space
        NotAnObject,    // something other than an object
        CutOff,         // the text ends inside the object
        Malformed,      // a character that cannot stand where it is
        TrailingBytes,  // a whole object followed by more than white space
    };
    Shape shape = Shape::Whole;
    // The members known to be whole, in text order (duplicates kept): those followed by ',' or
    // the closing '}', and a string, array or object that ends right before a break.
    std::vector<JsonMember> members;
    // Empty for a whole object; otherwise what is wrong and where, completing "the text ...".
    std::string flaw;
    // When the text ends inside a member's string value: that member, its raw text running to
    // the end and its value discarded. Not among `members`.
    std::optional<JsonMember> cutString;

    bool whole() const { return shape == Shape::Whole; }
};

// Reads TEXT member by member, so that one bad value costs only its member and a break in the
// text costs only the members after it. Values are delimited without recursion, so no depth of
// nesting can exhaust the stack. Any thread; no engine needed.
JsonMembers ReadJsonMembers(std::string_view text);

// Decodes RAW, a JSON string as stored, however damaged: a bad escape, a lone surrogate or a
// byte that is not UTF-8 becomes U+FFFD, a control character stands for itself, and a string
// without its closing quote ends where RAW ends. RAW starts with its opening quote.
std::string LenientJsonString(std::string_view raw);

}  // namespace engine
