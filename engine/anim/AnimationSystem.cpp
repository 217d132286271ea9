/*
 * Steps the registered animators once a frame through pointers it doesn't own. Animators add and
 * remove themselves, and one removed during a step leaves a null slot that is swept when the step
 * ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& /*engine*/) {
    animators_.reserve(32);
}

AnimationSystem::~AnimationSystem() {
    for (Animator* animator : animators_)
        if (animator) animator->system_ = nullptr;
}

void AnimationSystem::Advance(float scaledDelta) {
    advancing_ = true;
    // Animators added during the step land past this count and wait; indexing also survives the
    // vector growing.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (animator && animator->isActiveAndEnabled()) animator->Advance(scaledDelta);
    }
    advancing_ = false;
    if (dirty_) {
        std::erase(animators_, nullptr);
        dirty_ = false;
    }
}

std::size_t AnimationSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Register(Animator& animator) {
    animator.system_ = this;
    animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    animator.system_ = nullptr;
    if (advancing_) {
        // Erasing here would shift the list: if A in A, B, C left at index 0, B would move there
        // and be skipped.
        std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
        dirty_ = true;
    } else {
        std::erase(animators_, &animator);
    }
}

}  // namespace engine
