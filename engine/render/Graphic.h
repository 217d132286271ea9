#pragma once
#include "engine/math/Vector.h"

namespace engine {

// Anything drawn with a tint: sprites, UI images, labels. Colour tweens drive `color`.
class Graphic {
public:
    virtual ~Graphic() = default;
    Color color = Color::White();
};

}  // namespace engine
