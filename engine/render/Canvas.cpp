/*
 * Ties a canvas's registration with the RenderSystem to Awake and OnDestroy, not to enabling.
 */
#include "engine/render/Canvas.h"

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Canvas::Awake() {
    engine().render().Register(*this);
}

void Canvas::OnDestroy() {
    engine().render().Unregister(*this);
}

}  // namespace engine
