#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// States with clips and the transitions between them, shared by every animator that
// plays it as std::shared_ptr<const AnimatorController>; built with ControllerBuilder.
struct AnimatorController {
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null: a state that only waits
        float speed = 1;
    };

    // Checked in order; the first that applies is taken.
    struct Transition {
        std::string from;     // "" = from any state
        std::string trigger;  // "" = when the state's clip ends
        std::string to;
        bool canTransitionToSelf = true;
    };

    std::vector<State> states;
    std::string defaultState;
    std::vector<Transition> transitions;

    // Index into states, or -1.
    int FindState(std::string_view name) const;
};

}  // namespace engine
