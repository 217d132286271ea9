#include "engine/render/Drawable.h"

#include "engine/object/Component.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Drawable::Enroll(const Component& self) {
    if (RenderSystem* render = RenderSystem::Current()) render->Register(*this, self.objectId());
}

void Drawable::Withdraw() {
    if (RenderSystem* render = RenderSystem::Current()) render->Unregister(*this);
}

}  // namespace engine
