/*
 * Lets a click on a UI object set off a particle burst under the pointer, by turning the pointer's
 * window position into a canvas position.
 */
#pragma once
#include "engine/Engine.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerSystem.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace scenes {

// A full-screen catcher: each click bursts its particle system where the pointer is.
class ClickBurst : public engine::ComponentOf<ClickBurst> {
public:
    engine::Ref<engine::ParticleSystem> particles;

    unsigned PointerEvents() const override { return engine::kPointerClick; }
    void OnPointerClick(const engine::PointerEventData& data) override {
        if (!particles) return;
        engine::Engine& e = engine();
        // Flips y, as the pointer's y is measured from the opposite edge to the one WindowToCanvas
        // is given: in a window 800 high, 100 becomes 700.
        const engine::Vec2 window{data.position.x, e.backend.WindowSize().y - data.position.y};
        const engine::Vec2 canvas = e.render().WindowToCanvas(window);
        // Moved before Play, so the burst starts at the new place. This is a local position, so
        // the particle system's parent must share the canvas's origin and scale.
        particles->transform().localPosition = {canvas.x, canvas.y, 0};
        particles->Play();
    }
    void OnCopied(const engine::CopyMap& map) override { particles = map.Map(particles); }
};

}  // namespace scenes
