#include "backends/media/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

struct Run {
    SurfacePtr fill, outline;
    int x = 0, ascent = 0;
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

SurfacePtr RenderWhite(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return nullptr;
    return ToArgb(SurfacePtr(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})));
}

// Copies `src` into `dst` at (dx, dy), tinted; where glyphs overlap the more opaque one wins,
// which keeps straight alpha exact (blending onto a transparent surface would darken edges).
void BlitMax(SDL_Surface& src, SDL_Surface& dst, int dx, int dy, const std::optional<Color>& tint) {
    const float tr = tint ? tint->r : 1, tg = tint ? tint->g : 1, tb = tint ? tint->b : 1,
                ta = tint ? tint->a : 1;
    SDL_LockSurface(&src);
    for (int y = std::max(0, -dy); y < src.h && y + dy < dst.h; ++y) {
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(src.pixels) + y * src.pitch);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<char*>(dst.pixels) + (y + dy) * dst.pitch);
        for (int x = std::max(0, -dx); x < src.w && x + dx < dst.w; ++x) {
            const std::uint32_t p = in[x];
            const auto a = static_cast<std::uint32_t>(static_cast<float>(p >> 24) * ta + 0.5f);
            if (a == 0 || a <= (out[x + dx] >> 24)) continue;
            const auto r = static_cast<std::uint32_t>(static_cast<float>((p >> 16) & 0xff) * tr + 0.5f);
            const auto g = static_cast<std::uint32_t>(static_cast<float>((p >> 8) & 0xff) * tg + 0.5f);
            const auto b = static_cast<std::uint32_t>(static_cast<float>(p & 0xff) * tb + 0.5f);
            out[x + dx] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(&src);
}

class Builder {
public:
    // A measuring builder only sizes the runs; it draws nothing.
    Builder(FontStack& fonts, float scale, int outline, std::uint64_t frame, bool measuring = false)
        : fonts_(fonts), scale_(scale), outline_(outline), frame_(frame), measuring_(measuring) {}

    void Add(const TextSpan& span, const std::optional<Color>& baked) {
        const int px = std::clamp(static_cast<int>(std::lround(span.size * scale_)), 1, 1024);
        px_ = px;
        set_ = fonts_.Fonts(px, span.bold, span.italic, 0, frame_);
        outlineSet_ = outline_ > 0 && !measuring_ ? fonts_.Fonts(px, span.bold, span.italic, outline_, frame_)
                                                  : FontStack::Set{};
        tint_ = span.color ? span.color : baked;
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

    ComposedText Finish(TextAlign align) {
        EndLine();
        ComposedText out;
        out.pad = outline_;
        for (const Line& line : lines_) {
            out.blockW = std::max(out.blockW, line.width);
            out.blockH += line.skip;
        }
        if (out.blockW <= 0 || out.blockH <= 0) return out;
        out.fill = MakeArgbSurface(out.blockW + 2 * out.pad, out.blockH + 2 * out.pad);
        if (outline_ > 0) out.outline = MakeArgbSurface(out.blockW + 2 * out.pad, out.blockH + 2 * out.pad);
        if (!out.fill || (outline_ > 0 && !out.outline)) return {};
        SDL_FillRect(out.fill.get(), nullptr, 0);
        if (out.outline) SDL_FillRect(out.outline.get(), nullptr, 0);
        int y = 0;
        for (Line& line : lines_) {
            const int free = out.blockW - line.width;
            const int x0 = align == TextAlign::Left ? 0 : align == TextAlign::Center ? free / 2 : free;
            for (Run& run : line.runs) {
                const int top = y + line.ascent - run.ascent;
                BlitMax(*run.fill, *out.fill, out.pad + x0 + run.x, out.pad + top, run.tint);
                if (run.outline && out.outline)
                    BlitMax(*run.outline, *out.outline, x0 + run.x, top, std::nullopt);
            }
            y += line.skip;
        }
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
        Run out;
        out.fill = RenderWhite(font, run);
        if (outline_ > 0) out.outline = RenderWhite(outlineSet_.Font(slot), run);
        run.clear();
        if (!out.fill) return;
        out.x = line.width;
        out.ascent = TTF_FontAscent(font);
        out.tint = tint_;
        line.width += out.fill->w;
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

ComposedText TextLayout::Compose(const std::vector<TextSpan>& spans, float scale, int outline,
                                 TextAlign align, std::optional<Color> baked, FontStack& fonts,
                                 std::uint64_t frame) {
    Builder builder(fonts, scale, outline, frame);
    for (const TextSpan& span : spans) builder.Add(span, baked);
    return builder.Finish(align);
}

std::vector<TextLayout::LineSize> TextLayout::Measure(const std::vector<TextSpan>& spans, float scale,
                                                      FontStack& fonts, std::uint64_t frame) {
    Builder builder(fonts, scale, 0, frame, true);
    for (const TextSpan& span : spans) builder.Add(span, std::nullopt);
    return builder.Measured();
}

}  // namespace engine
