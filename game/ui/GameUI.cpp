#include "game/ui/GameUI.h"

#include "engine/object/LinkCheck.h"

namespace {
// Above the menu by one canvas height.
constexpr float kOutOfViewY = 2688;
}  // namespace

void GameUI::Start() {
    mainGroupUI->localPosition.y = kOutOfViewY;
    mainGroupUI->gameObject().SetActive(true);
}

void GameUI::TouchButtonEvent(std::string_view) {}

void GameUI::CheckLinks(engine::LinkCheck& check) const {
    check.Need(mainGroupUI, "mainGroupUI");
    check.Need(gameUI_End, "gameUI_End");
    check.Need(moneyText, "moneyText");
}
