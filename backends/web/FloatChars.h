#pragma once
// Floating-point std::from_chars and std::to_chars for a C++ library that converts only
// integers (Emscripten's libc++ 13), with the standard's results where the game uses them:
// general-format reading, and the shortest text that reads back as the same value. Built on
// strtod and snprintf in the "C" locale, which the game never changes.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace webcompat {

namespace detail {

inline bool StartsWithWord(const char* at, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - at) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(at[i])) != word[i]) return false;
    return true;
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the longest general-format number at FIRST (an optional minus, digits with an
// optional point, an optional exponent; or inf, infinity, nan, nan(...)); null when none.
inline const char* NumberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (StartsWithWord(p, last, "infinity")) return p + 8;
    if (StartsWithWord(p, last, "inf")) return p + 3;
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') return q + 1;
        }
        return p;
    }
    bool digits = false;
    while (p < last && IsDigit(*p)) ++p, digits = true;
    if (p < last && *p == '.')
        for (++p; p < last && IsDigit(*p); ++p) digits = true;
    if (!digits) return nullptr;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        if (e < last && IsDigit(*e)) {
            while (e < last && IsDigit(*e)) ++e;
            p = e;
        }
    }
    return p;
}

template <class T>
T Parse(const char* text, char** stop) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, stop);
    else
        return std::strtod(text, stop);
}

}  // namespace detail

// std::from_chars(first, last, value) in general format.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* end = detail::NumberEnd(first, last);
    if (!end) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    const T parsed = detail::Parse<T>(text.c_str(), nullptr);
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}

// std::to_chars(first, last, value): the shortest text that reads back as VALUE, in fixed or
// scientific notation, whichever is shorter (fixed on a tie).
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        char sci[64];
        for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (detail::Parse<T>(sci, nullptr) == value) break;
        }
        // sci is [-]d[.ddd]e(+|-)XX: split it into its digits and its exponent.
        const bool negative = sci[0] == '-';
        std::string digits;
        const char* p = sci + (negative ? 1 : 0);
        for (; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const int exponent = std::atoi(p + 1);
        const std::size_t n = digits.size();
        // Built by appending: GCC 12 misreads some string concatenations as overlapping copies.
        std::string fixed;
        if (exponent >= static_cast<int>(n) - 1) {
            // A whole number is written with all its digits, as printf's %f writes it.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed.append(whole);
        } else if (exponent >= 0) {
            const std::size_t point = static_cast<std::size_t>(exponent) + 1;
            fixed.append(digits, 0, point).append(1, '.').append(digits, point);
        } else {
            fixed.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
        }
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        std::string scientific(1, digits[0]);
        if (n > 1) scientific.append(1, '.').append(digits, 1);
        scientific.append(power);
        if (negative) text.append(1, '-');
        text.append(fixed.size() <= scientific.size() ? fixed : scientific);
    }
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

}  // namespace webcompat
