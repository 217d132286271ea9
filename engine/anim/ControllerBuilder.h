#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Builds an AnimatorController:
//   ControllerBuilder().State("Idle", idle).State("Drink", drink)
//       .Transition("", "Succ_Drink", "Drink").Transition("Drink", "", "Idle").Build()
// The first state is the default unless Default names another.
class ControllerBuilder {
public:
    ControllerBuilder& State(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    ControllerBuilder& Default(std::string state);
    // From FROM ("" any state) to TO when TRIGGER is set ("" when FROM's clip ends).
    ControllerBuilder& Transition(std::string from, std::string trigger, std::string to,
                                  bool canTransitionToSelf = true);

    // The finished controller; names that match no state are logged and left out.
    std::shared_ptr<const AnimatorController> Build() const;

private:
    AnimatorController controller_;
};

}  // namespace engine
