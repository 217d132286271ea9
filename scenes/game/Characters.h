#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/object/World.h"

class PlayerCell;

namespace scenes::game {

// The poses of one character's art: one for each reaction, a failure's face telling which
// mistake it was.
struct CharacterLook {
    int number;  // 1 to 3
    const char* idle;
    const char* drink;
    const char* tossLeft;
    const char* tossRight;
    const char* failDrink;    // a drink thrown away: tears
    const char* failGarbage;  // garbage drunk: sick and dizzy
    const char* failTime;     // too slow: sweat and a ringing clock
    const char* locked;       // the idle pose in greys, while still to be paid for
};

// The three characters, in character-number order.
std::span<const CharacterLook> Looks();

// The character's state machine: a Standby loop and one reaction per trigger. Success
// reactions end with OnComplete(their trigger) and return to Standby; failure reactions
// end with OnComplete("EndAnim") and hold their last pose until "Standby".
std::shared_ptr<const engine::AnimatorController> CharacterController(const CharacterLook& look);

// The names of the character's parts: the root carries the PlayerCell and the Animator;
// everything drawn sits under kFigure, so the character can be hidden without touching
// its state machine.
inline constexpr const char* kFigure = "Figure";
inline constexpr const char* kBody = "Figure/Body";
inline constexpr const char* kTimeCloseIcon = "Figure/TimeCloseIcon";

// One character at its place behind the table.
PlayerCell& MakeCharacter(engine::World& world, std::string name, const CharacterLook& look,
                          engine::Transform* parent);

}  // namespace scenes::game
