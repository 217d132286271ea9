#include "backends/media/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "backends/media/TextLayout.h"

namespace engine {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

using Line = std::vector<TextSpan>;

std::vector<TextSpan> Scaled(const std::vector<TextSpan>& spans, float share) {
    std::vector<TextSpan> out = spans;
    for (TextSpan& span : out) span.size *= share;
    return out;
}

int OutlineAt(int outline, float share) {
    return outline > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) * share))) : 0;
}

std::size_t Codepoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// Where the code point after the first `n` starts.
std::size_t ByteAfter(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) continue;
        if (seen++ == n) return i;
    }
    return s.size();
}

// The spans line by line; a line keeps its empty spans, so an empty line keeps its height.
std::vector<Line> Lines(const std::vector<TextSpan>& spans) {
    std::vector<Line> lines(1);
    for (const TextSpan& span : spans) {
        std::size_t start = 0;
        for (std::size_t end; (end = span.text.find('\n', start)) != std::string::npos; start = end + 1) {
            TextSpan piece = span;
            piece.text = span.text.substr(start, end - start);
            lines.back().push_back(std::move(piece));
            lines.emplace_back();
        }
        TextSpan rest = span;
        rest.text = span.text.substr(start);
        lines.back().push_back(std::move(rest));
    }
    return lines;
}

std::vector<TextSpan> Joined(std::vector<Line>& lines) {
    std::vector<TextSpan> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        if (i > 0) lines[i].front().text = "\n" + lines[i].front().text;
        for (TextSpan& span : lines[i]) out.push_back(std::move(span));
    }
    return out;
}

// The line's first `keep` code points, spaces at their end dropped, then an ellipsis in the
// style of the last one kept.
Line Cut(const Line& line, std::size_t keep) {
    Line out;
    for (const TextSpan& span : line) {
        if (keep == 0) break;
        TextSpan piece = span;
        const std::size_t n = Codepoints(span.text);
        if (n > keep) piece.text.resize(ByteAfter(span.text, keep));
        keep -= std::min(n, keep);
        out.push_back(std::move(piece));
    }
    while (!out.empty()) {
        std::string& text = out.back().text;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) break;
        out.pop_back();
    }
    if (out.empty()) {
        out.push_back(line.empty() ? TextSpan{} : line.front());
        out.back().text.clear();
    }
    out.back().text += kEllipsis;
    return out;
}

struct Fitter {
    float scale;
    int boxW, boxH, outline;
    FontStack& fonts;
    std::uint64_t frame;

    // The block's width, and its height to the foot of the last line's letters: a line's
    // spacing below its letters (large in the CJK face) is no part of what must fit.
    SDL_Point Measure(const std::vector<TextSpan>& spans) const {
        const std::vector<TextLayout::LineSize> lines = TextLayout::Measure(spans, scale, fonts, frame);
        SDL_Point block{0, 0};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            block.x = std::max(block.x, lines[i].width);
            block.y += i + 1 < lines.size() ? lines[i].skip : lines[i].em;
        }
        return block;
    }
    bool Fits(const std::vector<TextSpan>& spans, float share) const {
        const SDL_Point block = Measure(spans);
        const int pad = 2 * OutlineAt(outline, share);
        return block.x + pad <= boxW && block.y + pad <= boxH;
    }

    // At its least size the text keeps the lines that fit the box's height (one at least) and
    // cuts each too wide, and the last kept when some were left out, short.
    std::vector<TextSpan> Shorten(const std::vector<TextSpan>& spans, float share) const {
        const int pad = 2 * OutlineAt(outline, share);
        std::vector<Line> lines = Lines(spans);
        int height = pad;
        std::size_t kept = 0;
        // Each line below the first adds the spacing of the one above it and its own letters.
        int spacing = 0;
        for (; kept < lines.size(); ++kept) {
            const std::vector<TextLayout::LineSize> size =
                TextLayout::Measure(lines[kept], scale, fonts, frame);
            if (kept > 0 && height + spacing + size.front().em > boxH) break;
            height += spacing + size.front().em;
            spacing = size.front().skip - size.front().em;
        }
        const bool leftOut = kept < lines.size();
        lines.resize(kept);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            const bool last = i + 1 == lines.size();
            if (Measure(line).x + pad <= boxW && !(last && leftOut)) continue;
            std::size_t total = 0;
            for (const TextSpan& span : line) total += Codepoints(span.text);
            // The most code points that fit with the ellipsis after them.
            std::size_t lo = 0, hi = total;
            while (lo < hi) {
                const std::size_t mid = (lo + hi + 1) / 2;
                if (Measure(Cut(line, mid)).x + pad <= boxW)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            line = Cut(line, lo);
        }
        return Joined(lines);
    }
};

}  // namespace

TextFit::Fitted TextFit::Fit(std::vector<TextSpan> spans, float scale, int boxW, int boxH, int outline,
                             float leastShare, FontStack& fonts, std::uint64_t frame) {
    const Fitter fitter{scale, boxW, boxH, outline, fonts, frame};
    if (spans.empty() || boxW <= 0 || boxH <= 0 || fitter.Fits(spans, 1)) return {std::move(spans), 1};
    // Shares that give the largest span whole pixels, as the layout will round it.
    float largest = 0;
    for (const TextSpan& span : spans) largest = std::max(largest, span.size * scale);
    const int full = std::max(1, static_cast<int>(std::lround(largest)));
    const int least = std::clamp(static_cast<int>(std::ceil(static_cast<float>(full) * leastShare)), 1, full);
    const auto share = [full](int px) { return static_cast<float>(px) / static_cast<float>(full); };
    const auto fits = [&](int px) { return fitter.Fits(Scaled(spans, share(px)), share(px)); };
    if (least < full) {
        // Text scales nearly in proportion, so the first guess is close; whole pixels settle it.
        const SDL_Point block = fitter.Measure(spans);
        const int pad = 2 * outline;
        const float guess = std::min(static_cast<float>(boxW) / static_cast<float>(block.x + pad),
                                     static_cast<float>(boxH) / static_cast<float>(block.y + pad));
        int px = std::clamp(static_cast<int>(std::floor(static_cast<float>(full) * guess)), least, full - 1);
        if (fits(px)) {
            while (px + 1 < full && fits(px + 1)) ++px;
            return {Scaled(spans, share(px)), share(px)};
        }
        while (px > least) {
            if (fits(--px)) return {Scaled(spans, share(px)), share(px)};
        }
    }
    return {fitter.Shorten(Scaled(spans, share(least)), share(least)), share(least)};
}

}  // namespace engine
