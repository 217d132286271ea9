#pragma once
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// One character behind the dropping objects. Its animations show each outcome and drive
// the run: a success reaction ends with OnComplete(its trigger name), which drops the next
// object; a failure reaction ends with OnComplete("EndAnim"), which ends the run.
class PlayerCell : public engine::ComponentOf<PlayerCell> {
public:
    // The character's state machine, driven by named triggers.
    engine::Ref<engine::Animator> animator;
    // The reaction-time icon, scaled by the game manager from 0 (hidden) to 1 (full).
    engine::Ref<engine::Transform> timeCloseIcon;

    // Raised by the character's animations through the "OnComplete" animation event.
    void OnComplete(std::string_view action);

    void Start() override;
    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
    void OnCopied(const engine::CopyMap& map) override;

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Raised by the drink reaction, whose pose already holds the glass: the swiped drink
    // goes into the hand instead of flying up over the face.
    void TakeDrink();
};
