#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

// A button's on-show animation: each time its object is shown it pops from a smaller
// scale to 1. Unscaled, so it plays in windows opened while the game is paused.
class PopIn : public engine::ComponentOf<PopIn> {
public:
    float fromScale = 0.4f;
    float duration = 0.25f;
    float delay = 0;

    void OnEnable() override;
};
