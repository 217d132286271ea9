#pragma once
#include "engine/math/Vector.h"
#include "engine/object/ObjectId.h"

namespace engine {

// What a pointer handler is told. Positions in window pixels, origin bottom-left.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    ObjectId pressed;
    bool dragging = false;
};

}  // namespace engine
