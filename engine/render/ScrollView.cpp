/*
 * Moves a content transform inside a clipped view. Drag events place the content directly, while
 * Update() only measures its speed during a drag; after release Update() takes over and either
 * springs it back from past an end or lets it coast. Both go through Track(), which captures the
 * start position that the limits are measured from, so the content must be at its start when first
 * seen.
 */
#include "engine/render/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Closer than this to an end (canvas units) the spring lets go and the content rests.
constexpr float kSettle = 0.01f;
// Slower than this (canvas units per second) a coasting list stops.
constexpr float kStopSpeed = 1;

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Past an end the content follows the pointer less and less, never beyond a view's length.
float Stretch(float over, float view) {
    // With a view of 800, pulling 800 past the end gives (1 - 1 / 1.55) * 800, about 284.
    if (view <= 0 || over == 0) return 0;
    const float pulled = (1 - 1 / (std::abs(over) * 0.55f / view + 1)) * view;
    return over < 0 ? -pulled : pulled;
}

// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never swing through the target.
    if ((target - current > 0) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}
}  // namespace

bool ScrollView::Track() {
    Transform* c = content.get();
    if (!c) return false;
    if (tracked_ != content.id()) {
        tracked_ = content.id();
        start_ = c->localPosition.xy();
        previous_ = start_;
        velocity_ = {};
    }
    return true;
}

// Content 2000 high in a view of 800 may move from start_.y to start_.y + 1200; x runs the other
// way, from start_.x down. Content that fits collapses the range to the start.
void ScrollView::Limits(int axis, float& low, float& high) const {
    if (axis == 1) {
        low = start_.y;
        high = start_.y + std::max(0.0f, contentHeight - viewportSize.y);
    } else {
        high = start_.x;
        low = start_.x - std::max(0.0f, contentWidth - viewportSize.x);
    }
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    if (!isActiveAndEnabled() || !Track()) return;
    dragging_ = true;
    dragFrom_ = content->localPosition.xy();
    previous_ = dragFrom_;
    dragMoved_ = {};
    velocity_ = {};
}

void ScrollView::OnDrag(const PointerEventData& data) {
    if (!dragging_ || !Track()) return;
    const float scale = engine().render().canvasScale();
    if (scale <= 0) return;
    dragMoved_ = dragMoved_ + data.delta * (1 / scale);
    Vec2 p = content->localPosition.xy();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        float low, high;
        Limits(axis, low, high);
        // Recomputed from the whole drag rather than added to the current position, so stretch is
        // not applied to already stretched values.
        const float wanted = At(dragFrom_, axis) + At(dragMoved_, axis);
        const float inside = std::clamp(wanted, low, high);
        At(p, axis) = inside + Stretch(wanted - inside, At(viewportSize, axis));
    }
    content->localPosition.x = p.x;
    content->localPosition.y = p.y;
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollView::Update() {
    if (!Track()) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 p = content->localPosition.xy();
    for (int axis = 0; axis < 2; ++axis) {
        float& v = At(velocity_, axis);
        if (!Scrolls(axis)) {
            v = 0;
            continue;
        }
        float& pos = At(p, axis);
        // A pointer held still lets the speed fade towards zero, so releasing after a pause does
        // not fling the list.
        if (dragging_) {
            // Smoothed, so one jerky frame does not decide the fling.
            v = Lerp(v, (pos - At(previous_, axis)) / dt, std::min(1.0f, dt * 10));
            continue;
        }
        float low, high;
        Limits(axis, low, high);
        const float target = std::clamp(pos, low, high);
        if (pos != target) {
            pos = SmoothDamp(pos, target, v, elasticity, dt);
            if (std::abs(pos - target) < kSettle) {
                pos = target;
                v = 0;
            }
        } else if (inertia && v != 0) {
            // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, speed
            // 1000 drops to about 367 in half a second, in one step or many.
            v *= std::pow(decelerationRate, dt);
            if (std::abs(v) < kStopSpeed) v = 0;
            pos += v * dt;
        } else {
            v = 0;
        }
    }
    previous_ = p;
    content->localPosition.x = p.x;
    content->localPosition.y = p.y;
}

void ScrollView::OnEnable() {
    Enroll(*this);
}

void ScrollView::OnDisable() {
    Withdraw(*this);
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::OnDestroy() {
    Withdraw(*this);
}

// Clearing tracked_ makes the copy capture its own content's start position instead of keeping the
// one copied from the source.
void ScrollView::OnCopied(const CopyMap& map) {
    content = map.Map(content);
    tracked_ = {};
}

}  // namespace engine
