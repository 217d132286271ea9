/*
 * Parks the run's HUD at its away height before switching its group on, so that activating it does
 * not show it over the menu.
 */
#include "game/ui/GameUI.h"

#include "engine/object/LinkCheck.h"
#include "game/ui/ScreenGroups.h"

void GameUI::Start() {
    mainGroupUI->localPosition.y = ScreenGroups::kHudAwayY;
    mainGroupUI->gameObject().SetActive(true);
}

void GameUI::TouchButtonEvent(std::string_view) {}

void GameUI::CheckLinks(engine::LinkCheck& check) const {
    check.Need(mainGroupUI, "mainGroupUI");
    check.Need(gameUI_End, "gameUI_End");
    check.Need(moneyText, "moneyText");
}
