#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

class Component;
class DrawContext;

// Something the RenderSystem draws: a sprite, an image, a label, a particle system. It is
// enrolled while enabled on an active object; the frame's walk of the hierarchy finds it
// through its object, so what is drawn follows the objects, never a stale pointer.
class Drawable {
public:
    virtual ~Drawable() = default;
    // Appends this thing's commands. `self` and `parent` map its own and its parent's local
    // space to the space being drawn (world units, or canvas units under a Canvas).
    virtual void Draw(DrawContext& context, const Affine& self, const Affine& parent) = 0;
    // Order among world drawables, lower first; the UI draws in hierarchy order instead.
    virtual int WorldOrder() const { return 0; }
    // Breaks WorldOrder ties: the order drawables were first enabled (0 before that).
    std::uint64_t firstEnabled() const { return firstEnabled_; }

protected:
    Drawable() = default;
    // A copy is a new drawable with an order of its own.
    Drawable(const Drawable&) {}
    Drawable& operator=(const Drawable&) = delete;
    // Called from OnEnable and OnDisable/OnDestroy of the component that is this drawable.
    void Enroll(const Component& self);
    void Withdraw(const Component& self);

private:
    friend class RenderSystem;
    std::uint64_t firstEnabled_ = 0;
};

}  // namespace engine
