/*
 * Enroll files the clip with its engine's RenderSystem under the owning object's id; Withdraw
 * needs only the clip itself.
 */
#include "engine/render/ClipArea.h"

#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ClipArea::Enroll(const Component& self) {
    self.engine().render().Register(*this, self.objectId());
}

void ClipArea::Withdraw(const Component& self) {
    self.engine().render().Unregister(*this);
}

}  // namespace engine
