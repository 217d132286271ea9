#include "game/play/PlayerCell.h"

#include "engine/platform/Log.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectComponent.h"

void PlayerCell::Start() {
    if (animator)
        animator->SetTrigger("Standby");
    else
        engine::Log::Error("PlayerCell '{}' has no animator", gameObject().name());
    if (timeCloseIcon)
        timeCloseIcon->localScale = {};
    else
        engine::Log::Error("PlayerCell '{}' has no reaction-time icon", gameObject().name());
}

void PlayerCell::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "OnComplete")
        OnComplete(argument);
    else if (function == "TakeDrink")
        TakeDrink();
}

void PlayerCell::TakeDrink() {
    ObjectComponent* drink = GameManager::get ? GameManager::get->_objComponent.get() : nullptr;
    if (!drink) return;
    // It flies off far faster than a glance: gone at once reads as taken.
    drink->transform().localScale = {};
}

void PlayerCell::OnComplete(std::string_view action) {
    const bool success =
        action == "Succ_Drink" || action == "Succ_Garbage_Left" || action == "Succ_Garbage_Right";
    const bool ended = action == "EndAnim";
    if (!success && !ended) return;
    if (!GameManager::get) {
        engine::Log::Error("PlayerCell: no game manager to report '{}' to", action);
        return;
    }
    if (success)
        GameManager::get->StartGame();
    else
        GameManager::get->GameOver();
}

void PlayerCell::OnCopied(const engine::CopyMap& map) {
    animator = map.Map(animator);
    timeCloseIcon = map.Map(timeCloseIcon);
}
