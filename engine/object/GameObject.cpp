/*
 * Carries changes of the active flag down the hierarchy and into component callbacks. An object's
 * own flag is kept apart from its effective state, which also depends on its parents.
 */
#include "engine/object/GameObject.h"

#include "engine/object/World.h"

namespace engine {

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (active == active_ || destroyed_) return;
    // Under an inactive parent only the flag changes, and no callbacks run.
    const bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    active_ = active;
    if (parentActive) PropagateActive(active);
}

void GameObject::PropagateActive(bool nowActive) {
    if (nowActive) {
        // Two passes, so that all components here are awake before the first one is enabled.
        for (auto& c : components_)
            if (!c->awoken_) world_->AwakeComponent(*c);
        for (auto& c : components_) world_->EnableComponent(*c);
    } else {
        for (auto& c : components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            c->StopAllRoutines();
        }
    }
    // Children may be removed or re-parented by the callbacks above: walk a copy.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        // A child switched off by its own flag keeps its state, and its whole subtree is skipped.
        if (go.active_ && !go.destroyed_) go.PropagateActive(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // Inside a batch the creation callbacks are put off by queueing the component.
    if (world_->batchDepth_ > 0) {
        world_->pendingAwake_.push_back(&c);
    } else if (activeInHierarchy()) {
        world_->AwakeComponent(c);
        world_->EnableComponent(c);
    }
}

void GameObject::SendAnimationEvent(std::string_view function, std::string_view argument) {
    for (std::size_t i = 0; i < components_.size() && !destroyed_; ++i)
        if (components_[i]->isActiveAndEnabled()) components_[i]->OnAnimationEvent(function, argument);
}

}  // namespace engine
