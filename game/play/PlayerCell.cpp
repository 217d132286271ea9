/*
 * Links the character's animation to the run: named animation events arrive at OnAnimationEvent,
 * which either hides the swiped drink or tells the game manager to start the next round or end the
 * game.
 */
#include "game/play/PlayerCell.h"

#include "engine/object/LinkCheck.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"

void PlayerCell::Start() {
    animator->SetTrigger("Standby");
    timeCloseIcon->localScale = {};
}

void PlayerCell::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "OnComplete")
        OnComplete(argument);
    else if (function == "TakeDrink")
        TakeDrink();
}

void PlayerCell::TakeDrink() {
    ObjectComponent* drink = GameManager::Instance()._objComponent.get();
    // Only the scale changes. The object itself lives on, so its exit tween still finishes and
    // destroys it as usual.
    if (!drink) return;
    // It flies off far faster than a glance: gone at once reads as taken.
    drink->transform().localScale = {};
}

void PlayerCell::OnComplete(std::string_view action) {
    const bool success =
        action == "Succ_Drink" || action == "Succ_Garbage_Left" || action == "Succ_Garbage_Right";
    const bool ended = action == "EndAnim";
    // Any other action name is ignored, so a new success animation must be added to the list above
    // to continue the run.
    if (!success && !ended) return;
    if (success)
        GameManager::Instance().StartGame();
    else
        GameManager::Instance().GameOver();
}

void PlayerCell::OnCopied(const engine::CopyMap& map) {
    animator = map.Map(animator);
    timeCloseIcon = map.Map(timeCloseIcon);
}

void PlayerCell::CheckLinks(engine::LinkCheck& check) const {
    check.Need(animator, "animator");
    check.Need(timeCloseIcon, "timeCloseIcon");
}
