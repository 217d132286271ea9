/*
 * Links a drawable to its engine's RenderSystem; the component passed in supplies the engine and
 * object id.
 */
#include "engine/render/Drawable.h"

#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Drawable::Enroll(const Component& self) {
    self.engine().render().Register(*this, self.objectId());
}

// Here self serves only to reach the engine.
void Drawable::Withdraw(const Component& self) {
    self.engine().render().Unregister(*this);
}

}  // namespace engine
