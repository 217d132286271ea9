#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

// Orthographic camera. The world it sees fills the letterboxed viewport: 2 x
// orthographicSize world units high, as wide as the portrait aspect allows, centred on
// the camera's x and y. Screen points are window pixels with the origin bottom-left.
class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 5;  // half the visible height, world units
    Color backgroundColor = Color::Black();
    bool isMain = true;

    // The first enabled camera marked main, in enabling order; nullptr if none.
    static Camera* main();

    // Screen (window pixels, origin bottom-left; z the depth in front) to world; world z = camera z + z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World to screen; z is the distance in front of the camera (world z - camera z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Window pixels per world unit at the current window size.
    float pixelsPerUnit() const;
    // Renders what this camera sees of the world now, off screen.
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
