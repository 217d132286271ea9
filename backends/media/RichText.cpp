/*
 * Turns label markup into runs of text that each have one style. Parse walks the text once,
 * collecting characters until a known tag changes the style, and then closes the run under the
 * style that held so far. StyleState holds the open tags, and ParseColor and ParseSize read their
 * values; a value they refuse leaves the tag in the text.
 */
#include "backends/media/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

struct Named {
    std::string_view name;
    unsigned rgb;
};
constexpr std::array<Named, 13> kNamedColors{{
    {"white", 0xffffff},
    {"black", 0x000000},
    {"red", 0xff0000},
    {"yellow", 0xffff00},
    {"green", 0x008000},
    {"blue", 0x0000ff},
    {"orange", 0xffa500},
    {"grey", 0x808080},
    {"gray", 0x808080},
    {"cyan", 0x00ffff},
    {"magenta", 0xff00ff},
    {"purple", 0x800080},
    {"brown", 0xa52a2a},
}};

// Strips one pair of equal quotes; a value with different quotes at its ends stays as it is and is
// refused later.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A percentage is taken of baseSize, not of the enclosing size tag, and ignores unitScale: 150% of
// 20 is 30 pixels, while 12 at a scale of 2 is 24. Trailing characters, zero and negative numbers
// are refused.
std::optional<float> ParseSize(std::string_view value, float baseSize, float unitScale) {
    value = Unquote(value);
    const bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc{} || end != value.data() + value.size() || number <= 0) return std::nullopt;
    return percent ? baseSize * number / 100.0f : number * unitScale;
}

// The open tags while parsing.
struct StyleState {
    // Depths rather than flags, so an inner closing tag does not end an outer one. The vectors
    // below are stacks for the same reason: closing a colour brings back the one around it.
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;

    // Applies `tag` (between the angle brackets); false when it is not a tag we know.
    bool Apply(std::string_view tag, float baseSize, float unitScale) {
        // Names must match exactly, capitals and spaces included. Each closing tag undoes its own
        // kind only, so bold and italic may overlap without nesting.
        if (tag == "b") return ++bold, true;
        if (tag == "i") return ++italic, true;
        if (tag == "/b") return bold > 0 ? (--bold, true) : false;
        if (tag == "/i") return italic > 0 ? (--italic, true) : false;
        if (tag == "/color") return !colors.empty() ? (colors.pop_back(), true) : false;
        if (tag == "/size") return !sizes.empty() ? (sizes.pop_back(), true) : false;
        if (tag.starts_with("color=")) {
            const auto color = RichText::ParseColor(Unquote(tag.substr(6)));
            if (color) colors.push_back(*color);
            return color.has_value();
        }
        if (tag.starts_with("size=")) {
            const auto size = ParseSize(tag.substr(5), baseSize, unitScale);
            if (size) sizes.push_back(*size);
            return size.has_value();
        }
        return false;
    }
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned bits = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        if (ec != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
        if (hex.size() == 6) return Color::Rgb(bits);
        // The last two digits are alpha: #ff000080 gives red with 128 / 255, about 0.5.
        return Color::Rgb(bits >> 8, static_cast<float>(bits & 0xff) / 255.0f);
    }
    for (const Named& named : kNamedColors)
        if (named.name == value) return Color::Rgb(named.rgb);
    return std::nullopt;
}

std::vector<TextSpan> RichText::Parse(std::string_view text, float baseSize, bool bold, bool rich,
                                      float unitScale) {
    std::vector<TextSpan> spans;
    if (!rich) {
        // One span comes out even for empty text, whereas the rich path gives none for it.
        spans.push_back({std::string(text), bold, false, std::nullopt, baseSize});
        return spans;
    }
    StyleState state;
    std::string pending;
    // Has to run before state changes, because the pending text belongs to the old style. The
    // clear afterwards gives the moved-from string a known value again.
    auto flush = [&] {
        if (pending.empty()) return;
        TextSpan span{std::move(pending), bold || state.bold > 0, state.italic > 0, std::nullopt,
                      state.sizes.empty() ? baseSize : state.sizes.back()};
        if (!state.colors.empty()) span.color = state.colors.back();
        spans.push_back(std::move(span));
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t reopen = text.find('<', i + 1);
            // A tag must close before the next opening bracket. In "a < b <b>c</b>" the first
            // bracket is therefore plain text and the second still opens bold.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                // Works on a copy so that flush can still read the style before the tag.
                StyleState next = state;
                if (next.Apply(text.substr(i + 1, close - i - 1), baseSize, unitScale)) {
                    flush();
                    state = std::move(next);
                    i = close + 1;
                    continue;
                }
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return spans;
}

}  // namespace engine
