#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// A run of text in one style.
struct TextSpan {
    std::string text;  // UTF-8, may hold '\n'
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // set inside <color=...>, else the label's colour
    float size = 0;              // pixels
};

// The label markup: <b>, <i>, <color=#RRGGBB[AA] or a name>, <size=N or N%>, each closed by
// its </tag>. N is in the label's own units; `unitScale` turns them into pixels. A tag that is not one of
// these, or a closing tag with nothing open, is text.
class RichText {
public:
    // Spans of `text`; with `rich` false the whole text is one span in the base style.
    static std::vector<TextSpan> Parse(std::string_view text, float baseSize, bool bold, bool rich,
                                       float unitScale = 1);
    // True when a colour tag may change the colour of part of the text.
    static bool HasColorTag(std::string_view text) { return text.find("<color=") != std::string_view::npos; }
    // "#RRGGBB", "#RRGGBBAA" or a colour name; nothing when it is neither.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
