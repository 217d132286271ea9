#include "engine/render/Canvas.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Canvas::Awake() {
    if (RenderSystem* render = RenderSystem::Current()) render->Register(*this);
}

void Canvas::OnDestroy() {
    if (RenderSystem* render = RenderSystem::Current()) render->Unregister(*this);
}

}  // namespace engine
