/*
 * Turns the word's style into one text draw command, converting its sizes from local units to
 * pixels through m, so the lettering scales with the matrix.
 */
#include "game/components/OutlinedWord.h"

#include "engine/render/DrawContext.h"

void OutlinedWord::Draw(engine::DrawContext& context, const engine::Affine& m, engine::Vec2 box,
                        const std::string& text, float alpha) const {
    engine::DrawCommand c = context.Quad(m, box);
    c.kind = engine::DrawCommand::Kind::Text;
    c.flipX = false;
    c.text = &text;
    c.color = color;
    c.color.a *= alpha;
    c.fontSize = context.Pixels(m, fontSize);
    // At a scale of 1 the command keeps its own default minimum; 0.5 with fontSize 104 sets it to
    // 52 units.
    if (minFontScale < 1) c.minFontSize = context.Pixels(m, fontSize * minFontScale);
    c.unitScale = context.Pixels(m, 1.0f);
    c.bold = true;
    c.richText = false;
    c.outline = outline;
    c.outline.a *= alpha;
    c.outlineWidth = context.Pixels(m, outlineWidth);
    context.Add(c);
}
