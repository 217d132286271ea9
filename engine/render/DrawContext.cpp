/*
 * Turns drawing in one space into window-pixel commands appended to a shared DrawList. A drawable
 * takes a placed command from Quad, completes it and hands it to Add, and a pointer target also
 * goes to AddHit. Both respect the clip last given to SetClip, which keeps at most one push of its
 * own open, so a last SetClip(nullptr) is needed to balance the list.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;

// Axis-aligned bounds of a possibly rotated quad.
Rect Bounds(const DrawCommand& quad) {
    // A 100 x 20 quad turned by 90 degrees has cs near 0 and sn 1, so its half sizes are 10 and
    // 50: a box 20 wide and 100 high.
    const float r = quad.rotation / kDegrees;
    const float cs = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
    const float halfW = (cs * quad.w + sn * quad.h) / 2, halfH = (sn * quad.w + cs * quad.h) / 2;
    return {quad.x - halfW, quad.y - halfH, 2 * halfW, 2 * halfH};
}

bool Empty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}
}  // namespace

DrawContext::DrawContext(DrawList& out, RenderDevice& device, Rect viewport, Vec2 origin, float pixelsPerUnit,
                         bool ui, std::vector<RenderSystem::UiHit>* hits)
    : out_(out),
      device_(device),
      viewport_(viewport),
      centre_{viewport.x + viewport.w / 2, viewport.y + viewport.h / 2},
      origin_(origin),
      pixelsPerUnit_(pixelsPerUnit),
      ui_(ui),
      hits_(hits) {}

Vec2 DrawContext::ToWindow(Vec2 p) const {
    return {centre_.x + (p.x - origin_.x) * pixelsPerUnit_, centre_.y - (p.y - origin_.y) * pixelsPerUnit_};
}

float DrawContext::Pixels(const Affine& m, float length) const {
    return length * m.Scale().y * pixelsPerUnit_;
}

DrawCommand DrawContext::Quad(const Affine& m, Vec2 size) const {
    DrawCommand c;
    const Vec2 centre = ToWindow({m.tx, m.ty});
    const Vec2 scale = m.Scale();
    // A mirrored transform is a flip plus a rotation; read the rotation off the unflipped axis.
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    // For a plain x flip with m.c 0 and m.d 1 this gives 0 degrees, so the quad is flipped without
    // also being turned by 180.
    const float ccw = mirrored ? std::atan2(-m.c, m.d) * kDegrees : m.RotationDeg();
    c.x = centre.x;
    c.y = centre.y;
    c.w = size.x * scale.x * pixelsPerUnit_;
    c.h = size.y * scale.y * pixelsPerUnit_;
    // Counter-clockwise with y up is clockwise-negative once y points down.
    c.rotation = ccw == 0 ? 0.0f : -ccw;
    c.flipX = mirrored;
    return c;
}

Rect DrawContext::Box(const Affine& m, Vec2 size) const {
    const Vec2 centre = ToWindow({m.tx, m.ty});
    const Vec2 scale = m.Scale();
    const float w = size.x * scale.x * pixelsPerUnit_, h = size.y * scale.y * pixelsPerUnit_;
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

void DrawContext::Add(const DrawCommand& command) {
    // A sprite wholly outside the mask it is under is left out; text may overflow its box, so it stays.
    if (command.kind == DrawCommand::Kind::Sprite && hasClip_ && Empty(Intersect(Bounds(command), clip_)))
        return;
    out_.commands.push_back(command);
}

void DrawContext::AddHit(ObjectId object, const DrawCommand& quad) {
    if (!hits_) return;
    // A target is an upright box: a rotated quad is listed by its whole bounds, cut to the
    // viewport and the current clip.
    Rect bounds = Intersect(Bounds(quad), viewport_);
    if (hasClip_) bounds = Intersect(bounds, clip_);
    if (Empty(bounds)) return;
    hits_->push_back({object, bounds});
}

void DrawContext::SetClip(const Rect* clip) {
    if (!clip && !hasClip_) return;
    // Repeating the current clip adds no commands, so consecutive drawables under one mask share a
    // single push.
    if (clip && hasClip_ && clip->x == clip_.x && clip->y == clip_.y && clip->w == clip_.w &&
        clip->h == clip_.h)
        return;
    // The old clip is popped before the new one is pushed because ClipPush intersects with the
    // clip in force; stacked, the new box would be cut by the old.
    if (hasClip_) {
        DrawCommand pop;
        pop.kind = DrawCommand::Kind::ClipPop;
        out_.commands.push_back(pop);
    }
    hasClip_ = clip != nullptr;
    if (!clip) return;
    clip_ = *clip;
    DrawCommand push;
    push.kind = DrawCommand::Kind::ClipPush;
    push.x = clip_.x + clip_.w / 2;
    push.y = clip_.y + clip_.h / 2;
    push.w = clip_.w;
    push.h = clip_.h;
    out_.commands.push_back(push);
}

Rect DrawContext::Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Spans 0..10 and 15..20 give x0 15 and x1 10; the negative width becomes 0, which Empty and
    // clippedAway both recognise.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
