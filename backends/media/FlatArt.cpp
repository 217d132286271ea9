/*
 * Reads a small, strict subset of SVG into a list of convex shapes, then turns that list into
 * indexed triangles for a given place, size and angle. Parse goes through the text tag by tag and
 * gives up the whole art when it meets an element it does not know, rather than leave that element
 * out. Triangles takes each stored shape through outline, clip, mapping to pixels, winding,
 * feather, tint and turn, in that order. It works in buffers held by the FlatArt itself, so one
 * object serves one call at a time. FlatArtShelf keeps one parse result per id, failures included.
 */
#include "backends/media/FlatArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "backends/media/TextureCache.h"

namespace engine {
namespace {

// Limits on what Parse accepts: bytes of SVG text, visible shapes kept and corners in one polygon.
// Art beyond any of them is refused whole.
constexpr std::size_t kMostBytes = 64 * 1024;
constexpr std::size_t kMostShapes = 256;
constexpr std::size_t kMostPoints = 64;
// Device pixels each side of an edge over which a shape fades out, and the furthest a corner
// moves for it (a sharp corner's miter would reach much further).
constexpr float kFeather = 0.5f;
constexpr float kMostMiter = 4 * kFeather;
constexpr double kPi = 3.14159265358979323846;

// Both views point into the text given to Parse, so they hold only while that text lives; Parse
// turns them into numbers and colours before it returns.
struct Attribute {
    std::string_view name, value;
};

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The name="value" pairs of a tag's text after its name; false when malformed.
bool Attributes(std::string_view text, std::vector<Attribute>& out) {
    // Each turn of the loop takes one pair. Space may stand on either side of the equals sign and
    // either kind of quote will do, so x = '4' gives x and 4; a bare name or an unquoted value
    // fails.
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && Space(text[i])) ++i;
        if (i == text.size()) return true;
        const std::size_t name = i;
        while (i < text.size() && text[i] != '=' && !Space(text[i])) ++i;
        const std::size_t nameEnd = i;
        while (i < text.size() && Space(text[i])) ++i;
        // The length test must come before text[i] is read; it also refuses an equals sign with
        // nothing after it.
        if (nameEnd == name || i + 1 >= text.size() || text[i] != '=') return false;
        ++i;
        while (i < text.size() && Space(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos) return false;
        out.push_back({text.substr(name, nameEnd - name), text.substr(i + 1, close - i - 1)});
        i = close + 1;
    }
}

// The whole text must be one finite number, so "10px", "50%", "inf" and an empty text fail. The
// copy is there because strtof needs a terminator, which a string_view need not have; 31
// characters and the terminator just fill the buffer.
bool Number(std::string_view text, float& out) {
    if (text.empty() || text.size() > 31) return false;
    char buffer[32];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    out = std::strtof(buffer, &end);
    return end == buffer + text.size() && std::isfinite(out);
}

// Numbers apart by spaces or commas.
bool Numbers(std::string_view text, std::vector<float>& out) {
    // A run of separators counts as one, and empty text succeeds with no numbers, so callers check
    // the count. Numbers that only a sign divides, as in "10-5", fail because Number must use up
    // the whole piece.
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (Space(text[i]) || text[i] == ',')) ++i;
        if (i == text.size()) return true;
        const std::size_t start = i;
        while (i < text.size() && !Space(text[i]) && text[i] != ',') ++i;
        float value = 0;
        if (!Number(text.substr(start, i - start), value)) return false;
        out.push_back(value);
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes #rgb or #rrggbb only; named colours fail. The result is opaque, and Parse works the
// opacity in afterwards.
bool Colour(std::string_view text, SDL_Color& out) {
    if (text.size() != 4 && text.size() != 7) return false;
    if (text[0] != '#') return false;
    int digits[6] = {};
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((digits[i - 1] = Hex(text[i])) < 0) return false;
    const bool shortForm = text.size() == 4;
    const auto channel = [&](int i) {
        // A short digit stands for itself twice, and d * 16 + d is d * 17: "#f80" gives 255, 136,
        // 0, the same as "#ff8800".
        return static_cast<Uint8>(shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1]);
    };
    out = {channel(0), channel(1), channel(2), 255};
    return true;
}

// Twice the signed area of the triangle o, a, b; with y pointing down, positive means clockwise on
// screen. Worked in double so that the difference of two close products keeps its sign better than
// in float.
double Cross(SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Turning the same way at every corner, once round.
bool Convex(const std::vector<SDL_FPoint>& points) {
    const std::size_t n = points.size();
    int sign = 0;
    double turned = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_FPoint a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        const double cross = Cross(a, b, c);
        // A corner on a straight line gives 0 and has no say in the direction.
        if (cross != 0) {
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        const double in = std::atan2(b.y - a.y, b.x - a.x), out = std::atan2(c.y - b.y, c.x - b.x);
        // Brings the turn into -pi .. pi: from 170 to -170 degrees is a turn of 20, not -340.
        double turn = out - in;
        while (turn > kPi) turn -= 2 * kPi;
        while (turn < -kPi) turn += 2 * kPi;
        turned += turn;
    }
    // The sign test alone would let a five-pointed star drawn in one stroke through: it turns the
    // same way at each corner, but 5 * 144 = 720 degrees in all. A convex outline turns 360.
    return sign != 0 && std::fabs(std::fabs(turned) - 2 * kPi) < 0.01;
}

// Keeps the part of `points` on the side of the line where `inside` holds.
template <class Inside, class Cut>
void ClipTo(std::vector<SDL_FPoint>& points, std::vector<SDL_FPoint>& scratch, Inside inside, Cut cut) {
    scratch.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Walks the edges in order, keeping each inside corner and adding the crossing point where
        // an edge passes the line, so the winding is kept. `cut` is called only for an edge with
        // one end on each side, so its divisor is not zero. A polygon wholly outside comes out
        // empty.
        const SDL_FPoint a = points[i], b = points[(i + 1) % points.size()];
        const bool ina = inside(a), inb = inside(b);
        if (ina) scratch.push_back(a);
        if (ina != inb) scratch.push_back(cut(a, b));
    }
    points.swap(scratch);
}

SDL_FPoint Along(SDL_FPoint a, SDL_FPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

std::optional<FlatArt> FlatArt::Parse(std::string_view svg) {
    if (svg.size() > kMostBytes) return std::nullopt;
    FlatArt art;
    bool opened = false, closed = false;
    float width = 0, height = 0;
    bool viewBox = false;
    std::vector<Attribute> attributes;
    std::vector<float> numbers;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = svg.find('<', at);
        // When no tag is left, `open` is npos and the minimum makes this check the rest of the
        // text.
        for (std::size_t i = at; i < std::min(open, svg.size()); ++i)
            if (!Space(svg[i])) return std::nullopt;  // text: not drawn shapes
        if (open == std::string_view::npos) break;
        const std::string_view rest = svg.substr(open);
        if (rest.starts_with("<?") || rest.starts_with("<!--")) {
            const std::string_view end = rest.starts_with("<?") ? "?>" : "-->";
            // Skipped to its own terminator before the general tag code runs, since a comment may
            // hold '<' and '>' of its own.
            const std::size_t close = svg.find(end, open);
            if (close == std::string_view::npos) return std::nullopt;
            at = close + end.size();
            continue;
        }
        const std::size_t close = svg.find('>', open);
        // Once the root is closed, only white space, comments and processing instructions may
        // follow.
        if (close == std::string_view::npos || closed) return std::nullopt;
        std::string_view tag = svg.substr(open + 1, close - open - 1);
        at = close + 1;
        if (tag.starts_with('/')) {
            tag.remove_prefix(1);
            // A closing root tag counts only after an opening one. The closing tags of shapes
            // carry nothing to store, so a shape may be self-closing or have a separate end tag.
            if (tag == "svg")
                closed = opened;
            else if (tag != "polygon" && tag != "rect" && tag != "circle" && tag != "ellipse")
                return std::nullopt;
            continue;
        }
        if (tag.ends_with('/')) tag.remove_suffix(1);
        const std::size_t nameEnd = std::min(
            tag.size(), static_cast<std::size_t>(std::find_if(tag.begin(), tag.end(), Space) - tag.begin()));
        const std::string_view name = tag.substr(0, nameEnd);
        attributes.clear();
        if (!Attributes(tag.substr(nameEnd), attributes)) return std::nullopt;
        if (name == "svg") {
            if (opened) return std::nullopt;
            opened = true;
            for (const Attribute& a : attributes) {
                numbers.clear();
                if (a.name == "width" && !Number(a.value, width)) return std::nullopt;
                if (a.name == "height" && !Number(a.value, height)) return std::nullopt;
                if (a.name == "viewBox") {
                    if (!Numbers(a.value, numbers) || numbers.size() != 4) return std::nullopt;
                    art.box_ = {numbers[0], numbers[1], numbers[2], numbers[3]};
                    viewBox = true;
                }
                // Slicing, or an aspect the raster would keep, is not a plain stretch.
                if (a.name.starts_with("data-border") || a.name == "preserveAspectRatio") return std::nullopt;
            }
            continue;
        }
        // Shapes must come after the root has opened. Only visible shapes are in the count.
        if (!opened || art.shapes_.size() >= kMostShapes) return std::nullopt;
        Shape shape;
        // SVG fills with opaque black when no fill is given.
        shape.color = {0, 0, 0, 255};
        // x and y serve as a rectangle's corner or an ellipse's centre, and rx also holds a
        // circle's radius.
        float opacity = 1, x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0;
        bool filled = true;
        for (const Attribute& a : attributes) {
            float* value = nullptr;
            if (a.name == "fill") {
                if (a.value == "none")
                    filled = false;
                else if (!Colour(a.value, shape.color))
                    return std::nullopt;
            } else if (a.name == "opacity" || a.name == "fill-opacity") {
                float o = 0;
                if (!Number(a.value, o)) return std::nullopt;
                // With no stroke, both opacities act on the fill alone, so they multiply: 0.5 and
                // 0.5 give 0.25, stored as alpha 64.
                opacity *= std::clamp(o, 0.0f, 1.0f);
            } else if (a.name == "points" && name == "polygon") {
                numbers.clear();
                // Coordinates come in pairs, so an odd count is refused.
                if (!Numbers(a.value, numbers) || numbers.size() % 2 != 0 || numbers.size() > 2 * kMostPoints)
                    return std::nullopt;
                for (std::size_t i = 0; i < numbers.size(); i += 2)
                    shape.points.push_back({numbers[i], numbers[i + 1]});
            } else if (name == "rect" &&
                       (a.name == "x" || a.name == "y" || a.name == "width" || a.name == "height")) {
                value = a.name == "x" ? &x : a.name == "y" ? &y : a.name == "width" ? &w : &h;
            } else if ((name == "circle" || name == "ellipse") && (a.name == "cx" || a.name == "cy")) {
                value = a.name == "cx" ? &x : &y;
            } else if ((name == "circle" && a.name == "r") ||
                       (name == "ellipse" && (a.name == "rx" || a.name == "ry"))) {
                value = a.name == "ry" ? &ry : &rx;
            } else if (a.name != "id") {
                return std::nullopt;  // a stroke, a transform, a style...
            }
            if (value && !Number(a.value, *value)) return std::nullopt;
        }
        if (name == "polygon") {
            if (shape.points.size() < 3 || !Convex(shape.points)) return std::nullopt;
        } else if (name == "rect") {
            // A size that is missing, zero or negative refuses the whole art, not just this shape.
            if (w <= 0 || h <= 0) return std::nullopt;
            shape.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else if (name == "circle" || name == "ellipse") {
            if (name == "circle") ry = rx;
            if (rx <= 0 || ry <= 0) return std::nullopt;
            shape.centre = {x, y};
            shape.radii = {rx, ry};
        } else {
            return std::nullopt;
        }
        shape.color.a = static_cast<Uint8>(std::lround(opacity * static_cast<float>(shape.color.a)));
        // An unseen shape still had to pass the checks above, but is not stored. Art with nothing
        // else ends up empty and is refused below.
        if (filled && shape.color.a > 0) art.shapes_.push_back(std::move(shape));
    }
    if (!closed) return std::nullopt;
    // The viewBox wins over width and height; with neither, the box stays empty and the next line
    // refuses it.
    if (!viewBox) art.box_ = {0, 0, width, height};
    if (art.box_.w <= 0 || art.box_.h <= 0 || art.shapes_.empty()) return std::nullopt;
    return art;
}

void FlatArt::Triangles(const SDL_FRect& dst, double degrees, bool flipX, bool flipY, SDL_Color tint,
                        std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    // Parse lets through only a box with a positive width and height, so these divisions are
    // defined.
    const float sx = dst.w / box_.w, sy = dst.h / box_.h;
    const double radians = degrees * kPi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
    const float left = box_.x, top = box_.y, right = box_.x + box_.w, bottom = box_.y + box_.h;
    for (const Shape& shape : shapes_) {
        std::vector<SDL_FPoint>& points = polygon_;
        points.clear();
        if (shape.points.empty()) {
            // Enough sides that no chord strays a quarter pixel from the curve.
            const float r = std::max(shape.radii.x * std::fabs(sx), shape.radii.y * std::fabs(sy));
            // A chord of an n-sided outline strays r * (1 - cos(pi / n)) from the curve; solved
            // for a quarter pixel, r = 25 gives acos(0.99) = 0.1415 and so 23 sides. Tiny radii
            // are taken apart because the argument of acos would fall below -1. The cap of 256
            // keeps to the quarter pixel up to a radius of about 3300.
            const int sides =
                r <= 0.25f ? 8
                           : std::clamp(static_cast<int>(std::ceil(kPi / std::acos(1.0 - 0.25 / r))), 8, 256);
            for (int i = 0; i < sides; ++i) {
                const double t = 2 * kPi * i / sides;
                points.push_back({shape.centre.x + shape.radii.x * static_cast<float>(std::cos(t)),
                                  shape.centre.y + shape.radii.y * static_cast<float>(std::sin(t))});
            }
        } else {
            points = shape.points;
        }
        const auto cutX = [](float edge) {
            return [edge](SDL_FPoint a, SDL_FPoint b) { return Along(a, b, (edge - a.x) / (b.x - a.x)); };
        };
        const auto cutY = [](float edge) {
            return [edge](SDL_FPoint a, SDL_FPoint b) { return Along(a, b, (edge - a.y) / (b.y - a.y)); };
        };
        // Clipped in the art's own units, before mapping, so the box edges are still upright and
        // level. Each of the four cuts works on what the last one left, and a convex outline stays
        // convex.
        ClipTo(
            points, scratch_, [&](SDL_FPoint p) { return p.x >= left; }, cutX(left));
        ClipTo(
            points, scratch_, [&](SDL_FPoint p) { return p.x <= right; }, cutX(right));
        ClipTo(
            points, scratch_, [&](SDL_FPoint p) { return p.y >= top; }, cutY(top));
        ClipTo(
            points, scratch_, [&](SDL_FPoint p) { return p.y <= bottom; }, cutY(bottom));
        if (points.size() < 3) continue;
        for (SDL_FPoint& p : points) {
            // The place within the viewBox, mirrored there when flipped: with a box 100 wide drawn
            // 50 wide, u = 20 lands 10 pixels from the left of `dst`, or 40 when flipped.
            const float u = p.x - box_.x, v = p.y - box_.y;
            p = {dst.x + (flipX ? box_.w - u : u) * sx, dst.y + (flipY ? box_.h - v : v) * sy};
        }
        // Sums to twice the signed area in pixels. Slivers are dropped, and a negative sum, as a
        // single flip can cause, is reversed: the edge normals below point outward only for a
        // positive winding.
        double area = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
            area += Cross({0, 0}, points[i], points[(i + 1) % points.size()]);
        if (std::fabs(area) < 0.02) continue;
        if (area < 0) std::reverse(points.begin(), points.end());

        // Each corner moved half a pixel in and out along its bisector: the shape at full
        // colour inside, fading to nothing across a one-pixel band round it.
        const std::size_t n = points.size();
        // Clipping is over, so its scratch buffer is free to hold the inner ring.
        std::vector<SDL_FPoint>& inner = scratch_;
        inner.clear();
        outer_.clear();
        const auto outward = [&](std::size_t i) {
            const SDL_FPoint a = points[i], b = points[(i + 1) % n];
            const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
            // An edge of no length gets a zero normal instead of a division by zero.
            return length > 0 ? SDL_FPoint{dy / length, -dx / length} : SDL_FPoint{0, 0};
        };
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_FPoint before = outward((i + n - 1) % n), after = outward(i);
            SDL_FPoint m{before.x + after.x, before.y + after.y};
            const float length = std::hypot(m.x, m.y);
            // Opposite normals cancel out and leave no bisector, so one of them is used.
            m = length > 1e-4f ? SDL_FPoint{m.x / length, m.y / length} : after;
            const float cosine = m.x * after.x + m.y * after.y;
            // Moving the corner by kFeather / cosine shifts both its edges by exactly kFeather. At
            // a right angle the cosine is 0.707, so the corner moves 0.707 along the bisector,
            // half a pixel on each axis. At a cosine of 0.25 or less the move is held at 2 pixels.
            const float miter = cosine > kFeather / kMostMiter ? kFeather / cosine : kMostMiter;
            inner.push_back({points[i].x - m.x * miter, points[i].y - m.y * miter});
            outer_.push_back({points[i].x + m.x * miter, points[i].y + m.y * miter});
        }
        bool feathered = true;
        for (std::size_t i = 0; i < n && feathered; ++i) {
            const std::size_t j = (i + 1) % n;
            // An inner edge that no longer runs the way of its outline edge means the inset has
            // crossed itself: a side 0.6 long loses 0.5 at each end of a rectangle and comes out
            // as -0.4. An edge of no length gives 0 and also turns the feather off.
            feathered = (inner[j].x - inner[i].x) * (points[j].x - points[i].x) +
                            (inner[j].y - inner[i].y) * (points[j].y - points[i].y) >
                        0;
        }
        // Too thin to hold a band inside: drawn as it is.
        if (!feathered) inner = points;

        const auto tinted = [&](Uint8 channel, Uint8 by) {
            // Adding 127 rounds to the nearest value, and a tint of 255 leaves the channel as it
            // was.
            return static_cast<Uint8>((static_cast<unsigned>(channel) * by + 127) / 255);
        };
        SDL_Color colour{tinted(shape.color.r, tint.r), tinted(shape.color.g, tint.g),
                         tinted(shape.color.b, tint.b), tinted(shape.color.a, tint.a)};
        const auto add = [&](SDL_FPoint p, Uint8 alpha) {
            // The turn comes last, on the feathered outline; it keeps lengths, so the band stays
            // one pixel wide at any angle.
            const double x = p.x - cx, y = p.y - cy;
            colour.a = alpha;
            vertices.push_back(
                {{static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c)},
                 colour,
                 {0, 0}});
        };
        // Saved before the first call to `add`, which overwrites colour.a.
        const Uint8 alpha = colour.a;
        // Indices count from the start of `vertices`, which may already hold other shapes or
        // earlier draws.
        const int first = static_cast<int>(vertices.size());
        for (const SDL_FPoint& p : inner) add(p, alpha);
        // Every other corner cut off, round after round: a rasteriser shades the few broad
        // triangles this leaves for much less than the slivers of a fan.
        ring_.resize(n);
        for (std::size_t i = 0; i < n; ++i) ring_[i] = first + static_cast<int>(i);
        while (ring_.size() > 3) {
            std::size_t kept = 0;
            const std::size_t size = ring_.size();
            // Eight corners give four triangles and leave corners 0, 2, 4, 6; the next round gives
            // two more and leaves two, which ends it with 8 - 2 = 6 triangles. The ring is packed
            // in place: writes stay at or behind i, and entry 0 keeps its value for the last
            // triangle, which wraps round to it.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                for (const std::size_t k : {i, i + 1, (i + 2) % size}) indices.push_back(ring_[k]);
                ring_[kept++] = ring_[i];
            }
            // With an odd count the last corner had no partner to cut, so it goes on to the next
            // round.
            if (size % 2 != 0) ring_[kept++] = ring_[size - 1];
            ring_.resize(kept);
        }
        if (ring_.size() == 3) indices.insert(indices.end(), ring_.begin(), ring_.end());
        if (!feathered) continue;
        // The outer ring keeps the colour and drops only the alpha, so the edge fades without
        // changing hue. It lies n vertices after the inner one, and each edge's strip between the
        // two rings is drawn as two triangles.
        for (const SDL_FPoint& p : outer_) add(p, 0);
        const int out = first + static_cast<int>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int a = static_cast<int>(i), b = static_cast<int>((i + 1) % n);
            for (const int k : {first + a, first + b, out + b, first + a, out + b, out + a})
                indices.push_back(k);
        }
    }
}

FlatArt* FlatArtShelf::Of(AssetId id, TextureCache& sources) {
    if (id == 0) return nullptr;
    auto [it, fresh] = art_.try_emplace(id);
    // The entry is made before parsing and stays empty on failure, so art that is refused is not
    // read again at each draw. Rehashing does not move an unordered_map's elements, so pointers
    // handed out earlier stay good as more ids are added.
    if (fresh) it->second = FlatArt::Parse(sources.SvgText(id));
    return it->second ? &*it->second : nullptr;
}

}  // namespace engine
