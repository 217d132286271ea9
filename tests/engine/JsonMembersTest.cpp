/*
 * Checks a reader that splits a JSON object into its members and also reports how the text ends:
 * whole, malformed, cut off, empty, not an object, or followed by more bytes. The first test
 * covers where members begin and end and which survive a break; the second covers turning their
 * raw text into values, where one bad value does not spoil the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/JsonMembers.h"

using engine::JsonMembers;
using Shape = JsonMembers::Shape;

TEST(JsonMembers, DelimitsEveryMemberAndStopsAtTheFirstBreak) {
    struct Case {
        std::string text;
        Shape shape;
        std::vector<std::string> raws;  // name=value, as stored
    };
    // Members finished before the break are kept. A cut-off text keeps "x" because its closing
    // quote proves it complete, but drops 12 and true, since more characters could have followed.
    // Brackets and commas inside strings do not delimit, and a repeated name gives two members.
    const std::vector<Case> cases = {
        {"{}", Shape::Whole, {}},
        {R"( { "a" : "x}," , "b":[1,{"c":"]"}] } )", Shape::Whole, {R"(a="x},")", R"(b=[1,{"c":"]"}])"}},
        {R"({"a":"q\"u\\","b":-1.5e+3})", Shape::Whole, {R"(a="q\"u\\")", "b=-1.5e+3"}},
        {R"({"a":1,"a":2})", Shape::Whole, {"a=1", "a=2"}},
        {R"({"a":[1}})", Shape::Malformed, {}},
        {R"({"a":1,})", Shape::Malformed, {"a=1"}},
        {R"({"a" 1})", Shape::Malformed, {}},
        {R"({"a":})", Shape::Malformed, {}},
        {R"({'a':1})", Shape::Malformed, {}},
        {R"({"a":12x,"b":1})", Shape::Malformed, {}},
        {R"({"a":"x\)", Shape::CutOff, {}},
        {R"({"a":"x")", Shape::CutOff, {R"(a="x")"}},
        {R"({"a":[1,"]"])", Shape::CutOff, {R"(a=[1,"]"])"}},
        {R"({"a":12)", Shape::CutOff, {}},
        {R"({"a":true)", Shape::CutOff, {}},
        {R"({"a":1,"b)", Shape::CutOff, {"a=1"}},
        {" \r\n\t", Shape::Empty, {}},
        {R"("x")", Shape::NotAnObject, {}},
        {R"({"a":1} {"b":2})", Shape::TrailingBytes, {"a=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonMembers read = engine::ReadJsonMembers(c.text);
        EXPECT_EQ(read.shape, c.shape);
        // The flaw is empty exactly when the shape is Whole, so every other shape has to come with
        // a message.
        EXPECT_EQ(read.flaw.empty(), c.shape == Shape::Whole) << read.flaw;
        std::vector<std::string> raws;
        // The raw part is the source text, so quotes and escapes are compared undecoded.
        for (const auto& m : read.members) raws.push_back(m.name + "=" + std::string(m.raw));
        EXPECT_EQ(raws, c.raws);
    }
}

TEST(JsonMembers, DecodesScalarsThatFitAndDiscardsTheRest) {
    // Built from pieces to hold a number of 400 digits, beyond the largest double of about
    // 1.8e308.
    const JsonMembers read = engine::ReadJsonMembers(
        R"({"int":-7,"big":1e400,"digits":)" + std::string(400, '9') +
        R"(,"word":tru,"none":null,"lone":"\ud800","pair":"\ud83c\udf79","list":[1],"\udc00":1})");
    ASSERT_TRUE(read.whole()) << read.flaw;
    ASSERT_EQ(read.members.size(), 9u);
    const auto& m = read.members;
    EXPECT_EQ(m[0].value, -7);
    // In order: a number too large, the 400 digits, a misspelt word, half of a surrogate pair and
    // a list, which is no scalar. They are discarded one by one while the object still counts as
    // whole.
    for (int i : {1, 2, 3, 5, 7}) EXPECT_TRUE(m[i].value.is_discarded()) << m[i].name;
    // A null is a value that was read, which is not the same as a discarded one.
    EXPECT_TRUE(m[4].value.is_null());
    // The two escapes combine into the single code point U+1F379, four bytes in UTF-8.
    EXPECT_EQ(m[6].value, "\xF0\x9F\x8D\xB9");
    // A name that cannot be decoded is flagged and kept as its raw text, quotes included.
    EXPECT_FALSE(m[8].nameRead);
    EXPECT_EQ(m[8].name, R"("\udc00")");
    EXPECT_TRUE(m[0].nameRead);
}
