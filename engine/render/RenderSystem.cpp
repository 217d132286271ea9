/*
 * Turns the live scene into a draw list, once per frame. Components enrol in flat arrays; Begin()
 * indexes those arrays by object, a walk down the transform hierarchy gathers drawables with their
 * matrices and clips, and Emit() lets them draw themselves unless they are clipped away. World
 * items are sorted after the walk, while canvas items keep walk order. The world pass must run
 * before the canvas pass, because it is what finds the canvases. The on-screen and off-screen
 * paths share the same scratch arrays, so neither may start while the other is building.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/ClipArea.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
template <class Vector, class T>
void EraseItem(Vector& entries, const T* item) {
    // Erasing keeps the remaining entries in enrolment order, which mainCamera() and the
    // per-object drawable lists depend on; an item that is not enrolled is simply ignored.
    std::erase_if(entries, [item](const auto& e) { return e.item == item; });
}

template <class Vector, class T>
bool Contains(const Vector& entries, const T* item) {
    return std::any_of(entries.begin(), entries.end(), [item](const auto& e) { return e.item == item; });
}

Affine LocalMatrix(const Transform& t) {
    return Affine::TRS(t.localPosition, t.localRotation, t.localScale);
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem* RenderSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->render() : nullptr;
}

// Fits the reference aspect, 1242 / 2688 or about 0.462, into the window. A 1920 x 1080 window is
// wider than that, so the height is kept, the width becomes about 499 and the left bar about 710.
// An empty window gives an empty rect, which also avoids dividing by zero.
Rect RenderSystem::viewport() const {
    const Vec2 window = engine_.backend.WindowSize();
    if (window.x <= 0 || window.y <= 0) return {};
    const float aspect = kCanvasWidth / kCanvasHeight;
    if (window.x / window.y > aspect) {
        const float w = window.y * aspect;
        return {(window.x - w) / 2, 0, w, window.y};
    }
    const float h = window.x / aspect;
    return {0, (window.y - h) / 2, window.x, h};
}

float RenderSystem::canvasScale() const {
    return viewport().h / kCanvasHeight;
}

Vec2 RenderSystem::CanvasToWindow(Vec2 canvas) const {
    const Rect v = viewport();
    const float s = v.h / kCanvasHeight;
    // Canvas y points up and window y points down, hence the minus sign.
    return {v.x + v.w / 2 + canvas.x * s, v.y + v.h / 2 - canvas.y * s};
}

Vec2 RenderSystem::WindowToCanvas(Vec2 window) const {
    const Rect v = viewport();
    const float s = v.h / kCanvasHeight;
    if (s <= 0) return {};
    return {(window.x - v.x - v.w / 2) / s, (v.y + v.h / 2 - window.y) / s};
}

Camera* RenderSystem::mainCamera() const {
    for (const auto& e : cameras_)
        if (e.item->isMain && engine_.world.IsAlive(e.object)) return e.item;
    return nullptr;
}

void RenderSystem::RequestCapture(std::filesystem::path png, std::function<void(bool)> written) {
    captures_.emplace_back(std::move(png), std::move(written));
}

void RenderSystem::Register(Drawable& d, ObjectId object) {
    if (Contains(drawables_, &d)) return;
    // The number is given once and survives Unregister(), so a drawable that is disabled and
    // enabled again keeps its place among equal WorldOrder values. Zero means not yet numbered,
    // which is why the counter is incremented before use.
    if (d.firstEnabled_ == 0) d.firstEnabled_ = ++enableCounter_;
    drawables_.push_back({object, &d});
}
void RenderSystem::Unregister(const Drawable& d) {
    EraseItem(drawables_, &d);
}

void RenderSystem::Register(ClipArea& clip, ObjectId object) {
    if (!Contains(clips_, &clip)) clips_.push_back({object, &clip});
}
void RenderSystem::Unregister(const ClipArea& clip) {
    EraseItem(clips_, &clip);
}

void RenderSystem::Register(Camera& camera) {
    if (!Contains(cameras_, &camera)) cameras_.push_back({camera.objectId(), &camera});
}
void RenderSystem::Unregister(const Camera& camera) {
    EraseItem(cameras_, &camera);
}

void RenderSystem::Register(Canvas& canvas) {
    if (!Contains(canvases_, &canvas)) canvases_.push_back({canvas.objectId(), &canvas});
}
void RenderSystem::Unregister(const Canvas& canvas) {
    EraseItem(canvases_, &canvas);
}

// Rebuilds the per-object lookup so the walk finds an object's components by index instead of
// searching the arrays. It stores positions in drawables_ and canvases_, so enrolment must not
// change between this and the end of the walk.
void RenderSystem::RefreshObjectTable() {
    std::size_t needed = 0;
    auto grow = [&needed](ObjectId id) { needed = std::max<std::size_t>(needed, id.index + 1u); };
    for (const auto& e : drawables_) grow(e.object);
    for (const auto& e : clips_) grow(e.object);
    for (const auto& e : canvases_) grow(e.object);
    if (objectTable_.size() < needed) objectTable_.resize(needed);
    std::fill(objectTable_.begin(), objectTable_.end(), ObjectSlot{});
    nextDrawable_.assign(drawables_.size(), -1);

    const World& world = engine_.world;
    // Linked back to front so that each object's list runs in enrolment order.
    for (std::size_t i = drawables_.size(); i-- > 0;) {
        if (!world.IsAlive(drawables_[i].object)) continue;
        ObjectSlot& slot = objectTable_[drawables_[i].object.index];
        // If entries 0 and 2 belong to one object, entry 2 goes in first with next -1, then entry
        // 0 with next 2, so the list reads 0, 2.
        nextDrawable_[i] = slot.firstDrawable;
        slot.firstDrawable = static_cast<std::int32_t>(i);
    }
    for (const auto& e : clips_) {
        if (!world.IsAlive(e.object)) continue;
        ObjectSlot& slot = objectTable_[e.object.index];
        const Vec2 size = e.item->ClipSize();
        // Two clips on one object are both centred on it: their overlap is the smaller box.
        slot.clipSize =
            slot.clips ? Vec2{std::min(slot.clipSize.x, size.x), std::min(slot.clipSize.y, size.y)} : size;
        slot.clips = true;
    }
    // Of several canvases on one object only the first enrolled is kept.
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (world.IsAlive(canvases_[i].object) && objectTable_[canvases_[i].object.index].canvas < 0)
            objectTable_[canvases_[i].object.index].canvas = static_cast<std::int32_t>(i);
}

const RenderSystem::ObjectSlot* RenderSystem::SlotOf(ObjectId id) const {
    return id.index < objectTable_.size() ? &objectTable_[id.index] : nullptr;
}

// Queued items hold the clip passed in, so an object's own ClipArea limits its children but not
// its own drawables. Clips are indexes into clipRects_, with -1 for none, because the vector may
// move its storage as it grows.
std::int32_t RenderSystem::Visit(const ObjectSlot* slot, const Affine& self, const Affine& parent,
                                 std::int32_t clip, DrawContext& context) {
    if (!slot) return clip;
    for (std::int32_t i = slot->firstDrawable; i >= 0; i = nextDrawable_[static_cast<std::size_t>(i)]) {
        Drawable* d = drawables_[static_cast<std::size_t>(i)].item;
        items_.push_back({d, self, parent, clip, d->WorldOrder(), d->firstEnabled()});
    }
    if (!slot->clips) return clip;
    Rect box = context.Box(self, slot->clipSize);
    if (clip >= 0) box = DrawContext::Intersect(box, clipRects_[static_cast<std::size_t>(clip)]);
    clipRects_.push_back(box);
    return static_cast<std::int32_t>(clipRects_.size() - 1);
}

// An inactive or destroyed object hides its whole subtree. A canvas ends the world walk here: its
// subtree is left to WalkCanvas(), so nothing under it is drawn in world space.
void RenderSystem::WalkWorld(Transform& t, const Affine& parent, std::int32_t clip, DrawContext& context,
                             bool withDrawables, bool findCanvases) {
    const GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.destroyed()) return;
    const ObjectSlot* slot = SlotOf(go.id());
    if (slot && slot->canvas >= 0) {
        if (findCanvases)
            found_.push_back({canvases_[static_cast<std::size_t>(slot->canvas)].item, &t, found_.size()});
        return;
    }
    const Affine self = parent * LocalMatrix(t);
    if (withDrawables) clip = Visit(slot, self, parent, clip, context);
    for (Transform* child : t.children()) WalkWorld(*child, self, clip, context, withDrawables, findCanvases);
}

// Canvases nested below the root are not looked up here, so their contents draw as part of the
// outer canvas, in its hierarchy order.
void RenderSystem::WalkCanvas(Transform& t, const Affine& parent, bool root, std::int32_t clip,
                              DrawContext& context) {
    const GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.destroyed()) return;
    // The canvas itself sits on the viewport centre whatever its transform says.
    const Affine self = root ? Affine{} : parent * LocalMatrix(t);
    clip = Visit(SlotOf(go.id()), self, parent, clip, context);
    for (Transform* child : t.children()) WalkCanvas(*child, self, false, clip, context);
}

void RenderSystem::CollectWorld(DrawContext& context, bool withDrawables, bool findCanvases) {
    items_.clear();
    clipRects_.clear();
    if (findCanvases) found_.clear();
    for (GameObject* go : engine_.world.Objects())
        if (!go->destroyed() && !go->transform().parent())
            WalkWorld(go->transform(), Affine{}, -1, context, withDrawables, findCanvases);
}

void RenderSystem::Emit(DrawContext& context) {
    for (const Item& item : items_) {
        context.SetClip(item.clip >= 0 ? &clipRects_[static_cast<std::size_t>(item.clip)] : nullptr);
        if (!context.clippedAway()) item.drawable->Draw(context, item.self, item.parent);
    }
    context.SetClip(nullptr);
}

// The list must have been through Begin(), which sets the viewport read here. With no camera the
// walk still runs, since DrawCanvases() depends on the canvases it finds.
void RenderSystem::DrawWorld(const Camera* camera, DrawList& list, bool findCanvases) {
    const Rect v = list.viewport;
    const Vec2 origin = camera ? camera->transform().position().xy() : Vec2{};
    DrawContext context(list, engine_.backend.Renderer(), v, origin, camera ? camera->pixelsPerUnit() : 1,
                        false, nullptr);
    CollectWorld(context, camera != nullptr, findCanvases);
    if (!camera) return;
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // std::sort is not stable, so the tie value decides equal orders; otherwise overlapping
        // sprites could swap from frame to frame.
        return a.order != b.order ? a.order < b.order : a.tie < b.tie;
    });
    Emit(context);
}

void RenderSystem::DrawCanvases(DrawList& list) {
    std::sort(found_.begin(), found_.end(), [](const FoundCanvas& a, const FoundCanvas& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.found < b.found;
    });
    DrawContext context(list, engine_.backend.Renderer(), list.viewport, {}, list.viewport.h / kCanvasHeight,
                        true, &uiHits_);
    items_.clear();
    clipRects_.clear();
    // A canvas that is enrolled but not enabled draws nothing, and its subtree is not drawn in the
    // world either, because WalkWorld() stopped there.
    for (const FoundCanvas& f : found_)
        if (f.canvas->enabled()) WalkCanvas(*f.transform, Affine{}, true, -1, context);
    Emit(context);
}

void RenderSystem::Begin(DrawList& list, const Camera* camera) {
    list.Clear();
    // The backend fills the viewport with this and leaves the bars around it black.
    list.clear = camera ? camera->backgroundColor : Color::Black();
    list.viewport = viewport();
    RefreshObjectTable();
}

void RenderSystem::Render() {
    uiHits_.clear();
    const Camera* camera = mainCamera();
    Begin(frame_, camera);
    DrawWorld(camera, frame_, true);
    DrawCanvases(frame_);
    RenderDevice& device = engine_.backend.Renderer();
    device.Present(frame_);
    for (const auto& [png, written] : captures_) {
        const bool ok = device.Capture(frame_, png);
        if (written) written(ok);
    }
    captures_.clear();
}

// Canvases are not searched for, so the UI is left out and uiHits_ still describes the last
// on-screen frame.
void RenderSystem::RenderOffscreen(const Camera& camera) {
    Begin(offscreen_, &camera);
    DrawWorld(&camera, offscreen_, false);
    engine_.backend.Renderer().RenderOffscreen(offscreen_);
}

}  // namespace engine
