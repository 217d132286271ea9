/*
 * Reads image bytes from disk, finds their natural size and slice borders, and decodes them into
 * surfaces. An SVG's start tag is scanned as plain text: SvgTag cuts it out, SvgAttribute picks
 * values from it, and sizes and borders are parsed from those. Decode first rewrites that tag
 * through StretchedTo when both target sides are positive. Nothing is kept between calls, so the
 * caller holds the bytes and passes the same `svg` flag with them.
 */
#include "backends/media/ImageFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "backends/media/SdlImage.h"

namespace engine {
namespace {

// The value of attribute `name` inside the SVG start tag, or empty.
std::string_view SvgAttribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // Whitespace must come before the name, so looking for "width" passes over the one inside
        // stroke-width="2".
        const bool startsWord = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' ||
                                            tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
        std::size_t p = pos + name.size();
        // Moved on before the checks below, so that each `continue` resumes past this match
        // instead of finding it again forever.
        pos = p;
        if (!startsWord) continue;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p];
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind.
        const std::size_t end = tag.find(quote, p + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(p + 1, end - p - 1);
    }
    return {};
}

const char* SkipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    return p;
}

// A length such as "900", "12.5px" or "3in" in CSS pixels at 96 per inch; 0 when relative.
float SvgLength(std::string_view text) {
    const char* p = SkipSpace(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    float value = 0;
    auto [rest, ec] = std::from_chars(p, end, value);
    if (ec != std::errc{} || value <= 0) return 0;
    // The unit must match to the end of the text: "12pt" gives 16, while "100%" and "2em" give 0,
    // which sends SvgSize to the viewBox.
    const std::string_view unit(rest, static_cast<std::size_t>(end - rest));
    if (unit.empty() || unit == "px") return value;
    if (unit == "pt") return value * 96.0f / 72.0f;
    if (unit == "pc") return value * 16.0f;
    if (unit == "mm") return value * 96.0f / 25.4f;
    if (unit == "cm") return value * 96.0f / 2.54f;
    if (unit == "in") return value * 96.0f;
    return 0;
}

// The <svg> start tag, or empty.
std::string_view SvgTag(std::string_view bytes) {
    const std::size_t start = bytes.find("<svg");
    if (start == std::string_view::npos) return {};
    const std::size_t close = bytes.find('>', start);
    // The '>' is left out; a tag that never closes runs to the end of the bytes.
    return bytes.substr(start, close == std::string_view::npos ? close : close - start);
}

// A plain number of at least 0, else 0.
float SvgUnits(std::string_view text) {
    const char* end = text.data() + text.size();
    const char* p = SkipSpace(text.data(), end);
    float value = 0;
    auto [rest, ec] = std::from_chars(p, end, value);
    // Anything but separators after the number rejects it, so "4px" gives 0. The negated
    // comparison also turns away NaN, which from_chars can parse.
    if (ec != std::errc{} || SkipSpace(rest, end) != end || !(value >= 0)) return 0;
    return value;
}

Vec2 SvgSize(std::string_view bytes) {
    const std::string_view tag = SvgTag(bytes);
    if (tag.empty()) return {};
    Vec2 size{SvgLength(SvgAttribute(tag, "width")), SvgLength(SvgAttribute(tag, "height"))};
    // Both sides must be usable, or neither is: width="100%" height="50" viewBox="0 0 64 32" gives
    // 64 x 32.
    if (size.x > 0 && size.y > 0) return size;
    const std::string_view box = SvgAttribute(tag, "viewBox");
    float values[4] = {};
    const char* p = box.data();
    const char* end = box.data() + box.size();
    for (float& v : values) {
        // from_chars skips no leading whitespace or commas itself, so each number's separators are
        // passed here.
        p = SkipSpace(p, end);
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc{}) return {};
        p = next;
    }
    if (values[2] <= 0 || values[3] <= 0) return {};
    return {values[2], values[3]};
}

// The SVG with its start tag asking for exactly w x h pixels, stretched to them: the
// rasteriser keeps the aspect of the size it is given, and a sprite drawn 1:1 needs both sides.
std::string StretchedTo(std::string_view bytes, int w, int h) {
    const std::size_t start = bytes.find("<svg");
    const std::size_t close = start == std::string_view::npos ? start : bytes.find('>', start);
    // Without a complete start tag there is nothing to rewrite, and the bytes are returned as they
    // are.
    if (close == std::string_view::npos) return std::string(bytes);
    const std::string_view tag = bytes.substr(start, close - start);
    std::string out;
    out.reserve(bytes.size() + 96);
    out.append(bytes.substr(0, start)).append("<svg");
    // Keep every attribute but the size ones, then give ours.
    std::size_t p = 4;
    while (p < tag.size()) {
        const std::size_t nameStart = tag.find_first_not_of(" \t\r\n", p);
        if (nameStart == std::string_view::npos) break;
        const std::size_t eq = tag.find('=', nameStart);
        if (eq == std::string_view::npos) break;
        const std::size_t quoteAt = tag.find_first_of("\"'", eq);
        if (quoteAt == std::string_view::npos) break;
        const std::size_t end = tag.find(tag[quoteAt], quoteAt + 1);
        if (end == std::string_view::npos) break;
        std::string_view name = tag.substr(nameStart, eq - nameStart);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        // The old size attributes are dropped because ours are added below, and XML allows an
        // attribute only once per tag.
        if (name != "width" && name != "height" && name != "preserveAspectRatio")
            out.append(" ").append(tag.substr(nameStart, end + 1 - nameStart));
        p = end + 1;
    }
    // The viewBox ties the drawing's coordinates to the new size. Without one, a 64 x 32 drawing
    // asked for at 128 x 128 would keep its scale and fill only a corner, so its natural size
    // becomes the viewBox.
    if (SvgAttribute(tag, "viewBox").empty()) {
        const Vec2 natural = SvgSize(bytes);
        out.append(" viewBox=\"0 0 ")
            .append(std::to_string(natural.x))
            .append(" ")
            .append(std::to_string(natural.y))
            .append("\"");
    }
    out.append(" width=\"").append(std::to_string(w)).append("\" height=\"").append(std::to_string(h));
    // "none" lets the axes scale apart: a 64 x 32 viewBox at 128 x 128 is doubled across and
    // quadrupled down.
    out.append("\" preserveAspectRatio=\"none\"");
    // The rest begins with the tag's own '>', which closes the rewritten tag.
    out.append(bytes.substr(close));
    return out;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool ImageFile::IsSvg(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Lowers ASCII letters only, whatever the locale, so ".SVG" matches too.
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".svg";
}

bool ImageFile::ReadBytes(const std::filesystem::path& path, std::string& out) {
    // Through SDL so that a failure leaves its reason in SDL_GetError for the log.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        SDL_RWclose(rw);
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with an empty `out`.
    const std::size_t read = size == 0 ? 0 : SDL_RWread(rw, out.data(), 1, out.size());
    SDL_RWclose(rw);
    if (read != out.size()) {
        SDL_SetError("could not read all of %s", path.c_str());
        return false;
    }
    return true;
}

SliceBorder ImageFile::Border(std::string_view bytes, bool svg) {
    if (!svg) return {};
    const std::string_view tag = SvgTag(bytes);
    return {SvgUnits(SvgAttribute(tag, "data-border-left")), SvgUnits(SvgAttribute(tag, "data-border-right")),
            SvgUnits(SvgAttribute(tag, "data-border-top")),
            SvgUnits(SvgAttribute(tag, "data-border-bottom"))};
}

Vec2 ImageFile::NaturalSize(std::string_view bytes, bool svg) {
    if (svg) return SvgSize(bytes);
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // A PNG's 8-byte signature is followed by the header chunk's length and type, 4 bytes each, so
    // width lies at 16 and height at 20; 24 bytes cover both.
    if (bytes.size() >= 24 && std::equal(kPng, kPng + 8, data))
        return {static_cast<float>(BigEndian32(data + 16)), static_cast<float>(BigEndian32(data + 20))};
    SurfacePtr surface = Decode(bytes, false, 0, 0);
    if (!surface) return {};
    return {static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

SurfacePtr ImageFile::Decode(std::string_view bytes, bool svg, int width, int height) {
    std::string stretched;
    if (svg && width > 0 && height > 0) {
        stretched = StretchedTo(bytes, width, height);
        // The stream below reads this memory without copying it, so `stretched` is declared
        // outside the block to outlive the decoding.
        bytes = stretched;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    if (!svg) return ToArgb(SurfacePtr(SdlImage::Load(rw, true)));
    SurfacePtr surface(SdlImage::LoadSizedSvg(rw, width, height));
    SDL_RWclose(rw);
    return ToArgb(std::move(surface));
}

}  // namespace engine
