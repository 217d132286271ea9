#pragma once
#include "engine/object/Component.h"
#include "engine/render/Drawable.h"

namespace engine {

// A component that is drawn: enrolled with the RenderSystem while it is enabled on an
// active object. Derive as `class X : public DrawableOf<X>`; an override of OnEnable,
// OnDisable or OnDestroy must call this one.
template <class Derived>
class DrawableOf : public ComponentOf<Derived>, public Drawable {
public:
    void OnEnable() override { Enroll(*this); }
    void OnDisable() override { Withdraw(*this); }
    void OnDestroy() override { Withdraw(*this); }
};

}  // namespace engine
