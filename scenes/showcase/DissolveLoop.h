#pragma once
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace scenes {

// Dissolves its sprite away and back, to show the material parameter at work.
class DissolveLoop : public engine::ComponentOf<DissolveLoop> {
public:
    float period = 3;
    void Update() override {
        auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
        if (!sprite) return;
        const double phase = engine::Time::time() * 2 * 3.14159265 / period;
        sprite->material.SetFloat("_DissloveAmount", static_cast<float>(0.5 - 0.5 * std::cos(phase)));
    }
};

}  // namespace scenes
