/*
 * Fills one text command from the label's fields, scaling its font sizes and outline to pixels. An
 * empty raycast target draws nothing but still registers a hit.
 */
#include "engine/render/TextLabel.h"

#include <algorithm>
#include <charconv>

#include "engine/render/DrawContext.h"

namespace engine {

void TextLabel::SetText(std::string_view value) {
    if (text != value) text.assign(value.data(), value.size());
}

void TextLabel::SetNumber(long long value) {
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void TextLabel::Draw(DrawContext& context, const Affine& self, const Affine&) {
    if (text.empty() && !raycastTarget) return;
    DrawCommand c = context.Quad(self, size);
    c.kind = DrawCommand::Kind::Text;
    c.flipX = false;
    c.color = color;
    // Points at the label's own string, so the label must outlive its use in the list.
    c.text = &text;
    c.fontSize = context.Pixels(self, fontSize);
    if (minFontSize > 0) c.minFontSize = context.Pixels(self, std::min(minFontSize, fontSize));
    c.unitScale = context.Pixels(self, 1.0f);
    c.align = align;
    c.bold = bold;
    c.richText = richText;
    c.outline = outline;
    c.outlineWidth = context.Pixels(self, outlineWidth);
    if (!text.empty()) context.Add(c);
    if (raycastTarget) context.AddHit(objectId(), c);
}

}  // namespace engine
