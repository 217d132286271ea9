/*
 * Reaches the world, the engine and its routines through the owning object, so apart from the two
 * enable checks these calls need an attached component.
 */
#include "engine/object/Component.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"

namespace engine {

Engine& Component::engine() const {
    return owner_->world().engine();
}
Transform& Component::transform() const {
    return owner_->transform();
}
ObjectId Component::objectId() const {
    return owner_->id();
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // On an object that is inactive, or before Awake, only the flag changes; no callback runs from
    // here.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (on) {
        // Set before the callback, so that a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
        if (!started_) owner_->world().QueueStart(*this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !owner_->destroyed() && owner_->activeInHierarchy();
}

void Component::StartRoutine(Routine routine, std::string_view name) {
    engine().routines.Start(*this, std::move(routine), name);
}

void Component::StopRoutine(std::string_view name) {
    engine().routines.Stop(*this, name);
}

void Component::StopAllRoutines() {
    engine().routines.StopOwner(*this);
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return engine().routines.IsRunning(*this, name);
}

}  // namespace engine
