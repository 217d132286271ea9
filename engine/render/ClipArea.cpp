#include "engine/render/ClipArea.h"

#include "engine/object/Component.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ClipArea::Enroll(const Component& self) {
    if (RenderSystem* render = RenderSystem::Current()) render->Register(*this, self.objectId());
}

void ClipArea::Withdraw() {
    if (RenderSystem* render = RenderSystem::Current()) render->Unregister(*this);
}

}  // namespace engine
