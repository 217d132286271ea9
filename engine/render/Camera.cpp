/*
 * Maps between world units and window pixels with one scale, pixelsPerUnit, worked out from the
 * current viewport on each call. The two conversions undo each other; both pass through a y
 * measured down from the window's top, since the viewport rect is laid out that way. Enabling
 * registers the camera with the RenderSystem, which main() asks for its answer; disabling or
 * destroying takes it out.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// A zero or negative size would put the world at infinity; it is kept tiny instead.
constexpr float kMinimumSize = 1e-4f;
}  // namespace

Camera* Camera::main() {
    RenderSystem* render = RenderSystem::Current();
    return render ? render->mainCamera() : nullptr;
}

float Camera::pixelsPerUnit() const {
    return engine().render().viewport().h / (2 * std::max(orthographicSize, kMinimumSize));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float ppu = pixelsPerUnit();
    // A viewport without height gives a scale of 0, so the point is returned unchanged instead of
    // being divided by it.
    if (ppu <= 0) return screen;
    const Rect v = engine().render().viewport();
    const float windowHeight = engine().backend.WindowSize().y;
    const Vec3 eye = transform().position();
    // In a 1000 pixel high window filled by the viewport, size 5 gives ppu 100; screen y 700
    // becomes top 300, 200 pixels above the centre, so world y is eye.y + 2.
    const float top = windowHeight - screen.y;
    return {eye.x + (screen.x - (v.x + v.w / 2)) / ppu, eye.y + ((v.y + v.h / 2) - top) / ppu,
            eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const float ppu = pixelsPerUnit();
    if (ppu <= 0) return world;
    const Rect v = engine().render().viewport();
    const float windowHeight = engine().backend.WindowSize().y;
    const Vec3 eye = transform().position();
    const float top = (v.y + v.h / 2) - (world.y - eye.y) * ppu;
    return {(v.x + v.w / 2) + (world.x - eye.x) * ppu, windowHeight - top, world.z - eye.z};
}

void Camera::Render() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Camera: Render on '{}' skipped: the camera is not active", gameObject().name());
        return;
    }
    engine().render().RenderOffscreen(*this);
}

void Camera::OnEnable() {
    engine().render().Register(*this);
}

void Camera::OnDisable() {
    engine().render().Unregister(*this);
}

void Camera::OnDestroy() {
    OnDisable();
}

}  // namespace engine
