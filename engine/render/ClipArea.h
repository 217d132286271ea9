#pragma once
#include "engine/math/Vector.h"

namespace engine {

class Component;

// Clips what the descendants of its object draw to an axis-aligned box of ClipSize()
// centred on the object: its position and scale count, its rotation does not. Graphics
// on the clipping object itself are not clipped by it.
class ClipArea {
public:
    virtual ~ClipArea() = default;
    // The box in the object's local units.
    virtual Vec2 ClipSize() const = 0;

protected:
    ClipArea() = default;
    ClipArea(const ClipArea&) = default;
    ClipArea& operator=(const ClipArea&) = delete;
    // Called from OnEnable and OnDisable/OnDestroy of the component that is this clip.
    void Enroll(const Component& self);
    void Withdraw(const Component& self);
};

}  // namespace engine
