// The web build's floating-point from_chars and to_chars, checked here against the desktop
// library's own: the same texts read as the same values and end at the same place, and every
// value is written as the same shortest text.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "backends/web/FloatChars.h"

namespace {

// Both results start at -7, which no text here spells, so a failed reading is compared too:
// from_chars leaves its output alone on an error, and "1e400" or "-" must leave -7 on both sides.
// A NaN need only be matched by a NaN. Other values are compared by their bits, since == would
// take -0 for 0; widening a float to double is exact, so one comparison serves both types.
template <class T>
void ExpectSameReading(std::string_view text) {
    SCOPED_TRACE(std::string(text));
    T expected = T(-7), actual = T(-7);
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto got = webcompat::FromChars(text.data(), text.data() + text.size(), actual);
    EXPECT_EQ(got.ec, want.ec);
    EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data());
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual));
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(actual)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(expected)));
}

// The longest shortest text of a double has 24 characters, as in "-1.7976931348623157e+308", so 64
// are enough. to_chars writes no terminating null, so each text ends at the returned pointer,
// which is used only once both calls are known to have succeeded.
template <class T>
void ExpectSameWriting(T value) {
    char want[64], got[64];
    const auto w = std::to_chars(want, want + sizeof want, value);
    const auto g = webcompat::ToChars(got, got + sizeof got, value);
    ASSERT_EQ(w.ec, std::errc{});
    ASSERT_EQ(g.ec, std::errc{});
    EXPECT_EQ(std::string_view(got, g.ptr), std::string_view(want, w.ptr)) << "for " << value;
}

}  // namespace

TEST(FloatChars, ReadsWhatTheStandardReadsAndStopsWhereItStops) {
    // A reading takes the longest valid prefix: "1e+" gives 1 and ends at offset 1, because an
    // exponent without digits is no part of the number, and "0x1p3" gives 0 and ends at the x. A
    // leading plus or space is refused.
    const std::vector<std::string_view> texts = {
        "0",     "-0",        "1.5",   "0.25s", ".5",        "5.",
        "-.5e1", "12.5px",    "3in",   "1e10",  "1e",        "1e+",
        "1e-3x", "2E+2",      "+1",    " 1",    "",          "-",
        ".",     "e5",        "0x1p3", "inf",   "-Infinity", "infinit",
        "nan",   "nan(1a_b)", "nan(",  "1e400", "1e-400",    "123456789012345678901234567890",
        "0.1",   "100%",      "4,5",   "1.5.2",
    };
    for (std::string_view text : texts) {
        ExpectSameReading<double>(text);
        ExpectSameReading<float>(text);
    }
}

TEST(FloatChars, WritesTheShortestTextAsTheStandardDoes) {
    for (double v : {0.0,
                     -0.0,
                     1.0,
                     -1.0,
                     0.1,
                     0.5,
                     1.5,
                     100.0,
                     1e21,
                     1e22,
                     123456.0,
                     1e-5,
                     1e-7,
                     0.3,
                     2.5e-310,
                     1.7976931348623157e308,
                     5e-324,
                     9.5,
                     0.000123,
                     1234567.0,
                     12345678901234567.0})
        ExpectSameWriting(v);
    // These stay floats, because the shortest text depends on the type: 0.1f is written "0.1", but
    // widened to double it would need "0.10000000149011612".
    for (float v : {0.0f, 1.0f, 0.1f, 0.7f, 1e-5f, 3.4028235e38f, 1e-45f, 16777216.0f, 0.3f, 2.75f})
        ExpectSameWriting(v);
    // And a spread of arbitrary bit patterns, as saved records and scripts may hold.
    std::mt19937_64 bits(7);
    // The fixed seed gives the same values on each run. Random bits spread the exponents over the
    // type's whole range, subnormals included; infinities and NaNs are skipped.
    for (int i = 0; i < 4000; ++i) {
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        const auto d = std::bit_cast<double>(bits());
        if (std::isfinite(f)) ExpectSameWriting(f);
        if (std::isfinite(d)) ExpectSameWriting(d);
    }
}

TEST(FloatChars, ReportsATooSmallBuffer) {
    char text[3];
    // "0.125" needs five characters and there are three. The contents of the buffer are
    // unspecified after such a failure, so only the error and the end pointer are checked.
    const auto result = webcompat::ToChars(text, text + sizeof text, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}
