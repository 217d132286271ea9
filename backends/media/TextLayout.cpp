#include "backends/media/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// A run of one face, as SDL_ttf would draw it into a picture of its own: pens from where
// that picture starts, and the picture's width.
struct Run {
    std::uint64_t font = 0, outlineFont = 0;          // 0: no outline
    std::vector<std::pair<std::uint32_t, int>> pens;  // code point, pen
    int x = 0, width = 0, ascent = 0, rise = 0;       // rise: how far its glyphs reach above the ascent
    std::optional<Color> tint;
};

struct Line {
    std::vector<Run> runs;
    int width = 0, ascent = 0, descent = 0, skip = 0, em = 0;
    void Measure(TTF_Font* font) {
        if (!font) return;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
        skip = std::max(skip, TTF_FontLineSkip(font));
    }
};

// The code point at `i` (advancing `i`); malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    const int extra = lead < 0x80         ? 0
                      : (lead >> 5) == 6  ? 1
                      : (lead >> 4) == 14 ? 2
                      : (lead >> 3) == 30 ? 3
                                          : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (next & 0x3fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Pens along a run as SDL_ttf sets them, and the run's picture starting where its leftmost
// glyph begins when that lies left of the first pen. Shaping with HarfBuzz, SDL_ttf adds up
// unhinted advances in 1/64 pixels (with no kerning: the faces keep it for named scripts);
// otherwise it adds hinted advances and the font's kerning.
void SetPens(TTF_Font* font, std::uint64_t id, std::string_view text, FontStack& fonts, Run& run) {
    const bool kerning = TTF_GetFontKerning(font) != 0;
    int pen = 0, least = 0, top = 0;
    int shaped = 0;  // 1/64 pixels
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextCodepoint(text, i);
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
        const int linear = fonts.ShapedAdvance(id, cp);
        if (linear >= 0) {
            pen = shaped >> 6;
            shaped += linear;
        } else if (kerning && previous) {
            pen += TTF_GetFontKerningSizeGlyphs32(font, previous, cp);
        }
        previous = cp;
        run.pens.emplace_back(cp, pen);
        least = std::min(least, pen + minX);
        top = std::max(top, maxY);
        if (linear < 0) pen += advance;
    }
    for (auto& [cp, x] : run.pens) x -= least;
    run.ascent = TTF_FontAscent(font);
    run.rise = std::max(0, top - run.ascent);
}

class Builder {
public:
    // A measuring builder only sizes the runs; it draws nothing.
    Builder(FontStack& fonts, float scale, int outline, std::uint64_t frame, bool measuring = false)
        : fonts_(fonts), scale_(scale), outline_(outline), frame_(frame), measuring_(measuring) {}

    void Add(const TextSpan& span) {
        const int px = std::clamp(static_cast<int>(std::lround(span.size * scale_)), 1, 1024);
        px_ = px;
        set_ = fonts_.Fonts(px, span.bold, span.italic, 0, frame_);
        outlineSet_ = outline_ > 0 && !measuring_ ? fonts_.Fonts(px, span.bold, span.italic, outline_, frame_)
                                                  : FontStack::Set{};
        tint_ = span.color;
        int current = -1;
        std::string run;
        for (std::size_t i = 0; i < span.text.size();) {
            const std::size_t start = i;
            const std::uint32_t cp = NextCodepoint(span.text, i);
            if (cp == '\n') {
                Emit(run, current);
                EndLine();
                lines_.emplace_back();
                current = -1;
                continue;
            }
            const int slot = FontStack::Choose(set_, current, cp);
            if (slot != current) Emit(run, current);
            current = slot;
            run.append(span.text, start, i - start);
        }
        Emit(run, current);
    }

    std::vector<TextLayout::LineSize> Measured() {
        EndLine();
        std::vector<TextLayout::LineSize> lines;
        for (const Line& line : lines_) lines.push_back({line.width, line.skip, line.em});
        return lines;
    }

    LaidText Finish(TextAlign align) {
        EndLine();
        LaidText out;
        out.pad = outline_;
        for (const Line& line : lines_) {
            out.blockW = std::max(out.blockW, line.width);
            out.blockH += line.skip;
        }
        if (out.blockW <= 0 || out.blockH <= 0) return out;
        std::vector<LaidGlyph> letters;
        int y = 0;
        for (const Line& line : lines_) {
            const int free = out.blockW - line.width;
            const int x0 = align == TextAlign::Left ? 0 : align == TextAlign::Center ? free / 2 : free;
            for (const Run& run : line.runs) {
                const int baseline = out.pad + y + line.ascent + run.rise;
                for (const auto& [cp, pen] : run.pens) {
                    LaidGlyph glyph{run.font, cp, out.pad + x0 + run.x + pen, baseline, false, false, {}};
                    if (run.tint) {
                        glyph.tinted = true;
                        glyph.tint = *run.tint;
                    }
                    letters.push_back(glyph);
                    if (!run.outlineFont) continue;
                    glyph.font = run.outlineFont;
                    glyph.outline = true;
                    glyph.tinted = false;
                    out.glyphs.push_back(glyph);
                }
            }
            y += line.skip;
        }
        out.glyphs.insert(out.glyphs.end(), letters.begin(), letters.end());
        return out;
    }

private:
    void Emit(std::string& run, int slot) {
        if (run.empty() || slot < 0) {
            run.clear();
            return;
        }
        TTF_Font* font = set_.Font(slot);
        Line& line = lines_.back();
        if (measuring_) {
            int w = 0;
            if (font && TTF_SizeUTF8(font, run.c_str(), &w, nullptr) == 0) {
                line.width += w;
                line.em = std::max(line.em, px_);
                line.Measure(font);
            }
            run.clear();
            return;
        }
        // SDL_ttf draws no picture of a run without width.
        int w = 0;
        if (!font || TTF_SizeUTF8(font, run.c_str(), &w, nullptr) != 0 || w <= 0) {
            run.clear();
            return;
        }
        Run out;
        out.font = set_.Id(slot);
        // The outline is drawn by the same face, which `font` holds open.
        if (outline_ > 0) out.outlineFont = outlineSet_.Id(slot);
        SetPens(font, out.font, run, fonts_, out);
        run.clear();
        out.x = line.width;
        out.width = w;
        out.tint = tint_;
        line.width += w;
        line.Measure(font);
        line.runs.push_back(std::move(out));
    }

    // An empty line still takes the height of the font it was typed in.
    void EndLine() {
        Line& line = lines_.back();
        if (line.em <= 0) line.em = px_;
        for (int slot = 0; slot < FontStack::kSlots && line.skip <= 0; ++slot) line.Measure(set_.Font(slot));
    }

    FontStack& fonts_;
    float scale_;
    int outline_;
    std::uint64_t frame_;
    bool measuring_;
    int px_ = 0;  // of the span being added
    FontStack::Set set_, outlineSet_;
    std::optional<Color> tint_;
    std::vector<Line> lines_{1};
};

}  // namespace

LaidText TextLayout::Lay(const std::vector<TextSpan>& spans, float scale, int outline, TextAlign align,
                         FontStack& fonts, std::uint64_t frame) {
    Builder builder(fonts, scale, outline, frame);
    for (const TextSpan& span : spans) builder.Add(span);
    return builder.Finish(align);
}

std::vector<TextLayout::LineSize> TextLayout::Measure(const std::vector<TextSpan>& spans, float scale,
                                                      FontStack& fonts, std::uint64_t frame) {
    Builder builder(fonts, scale, 0, frame, true);
    for (const TextSpan& span : spans) builder.Add(span);
    return builder.Measured();
}

}  // namespace engine
