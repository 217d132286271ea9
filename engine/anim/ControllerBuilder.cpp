/*
 * Collects states, a default name and transitions unchecked, then resolves them in Build. Names
 * are compared only there, so a transition may be added before the states it mentions. Build works
 * on a copy, which leaves the builder as it was.
 */
#include "engine/anim/ControllerBuilder.h"

#include <utility>

#include "engine/platform/Log.h"

namespace engine {

ControllerBuilder& ControllerBuilder::State(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    controller_.states.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

ControllerBuilder& ControllerBuilder::Default(std::string state) {
    controller_.defaultState = std::move(state);
    return *this;
}

ControllerBuilder& ControllerBuilder::Transition(std::string from, std::string trigger, std::string to,
                                                 bool canTransitionToSelf) {
    controller_.transitions.push_back(
        {std::move(from), std::move(trigger), std::move(to), canTransitionToSelf});
    return *this;
}

std::shared_ptr<const AnimatorController> ControllerBuilder::Build() const {
    auto built = std::make_shared<AnimatorController>(controller_);
    // No default given: the first state takes the role before the check below.
    if (built->defaultState.empty() && !built->states.empty())
        built->defaultState = built->states.front().name;
    if (!built->defaultState.empty() && built->FindState(built->defaultState) < 0) {
        Log::Warning("Animator controller: default state '{}' does not exist", built->defaultState);
        // From here the default is either empty or the name of an existing state.
        built->defaultState = built->states.empty() ? std::string{} : built->states.front().name;
    }
    std::erase_if(built->transitions, [&](const AnimatorController::Transition& t) {
        // An empty source means any state and needs no lookup; the target is looked up in every
        // case.
        const bool known = (t.from.empty() || built->FindState(t.from) >= 0) && built->FindState(t.to) >= 0;
        if (!known)
            Log::Warning("Animator controller: transition '{}' -> '{}' names a missing state", t.from, t.to);
        return !known;
    });
    return built;
}

}  // namespace engine
