/*
 * Turns a click's window position into a canvas position and plays the particles there.
 */
#include "game/components/ClickBurst.h"

#include "engine/Engine.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/RenderSystem.h"

void ClickBurst::OnPointerClick(const engine::PointerEventData& data) {
    if (!particles) return;
    engine::Engine& e = engine();
    // Mirrors y over the window's height: in a 1080-high window, 100 becomes 980.
    const engine::Vec2 window{data.position.x, e.backend.WindowSize().y - data.position.y};
    const engine::Vec2 canvas = e.render().WindowToCanvas(window);
    particles->transform().localPosition = {canvas.x, canvas.y, 0};
    particles->Play();
}
