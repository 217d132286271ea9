#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/render/ClipArea.h"

namespace engine {

// A rect mask: what the object's descendants draw (UI or world) is clipped to `size`
// centred on the object, its position and scale counted, its rotation ignored. Pointer
// targets are clipped with it.
class Mask : public ComponentOf<Mask>, public ClipArea {
public:
    Vec2 size{100, 100};

    Vec2 ClipSize() const override { return size; }
    void OnEnable() override { Enroll(*this); }
    void OnDisable() override { Withdraw(*this); }
    void OnDestroy() override { Withdraw(*this); }
};

}  // namespace engine
