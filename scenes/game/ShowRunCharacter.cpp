/*
 * Polls the menu's selection each frame and switches the characters' figure objects only when it
 * differs from the number last applied.
 */
#include "scenes/game/ShowRunCharacter.h"

#include "game/play/PlayerCell.h"
#include "game/ui/MenuUI.h"
#include "scenes/game/Characters.h"

namespace scenes::game {

int ShowRunCharacter::Selected() {
    return MenuUI::get ? MenuUI::get->GetNowSelectStage() : 1;
}

void ShowRunCharacter::Start() {
    Show(Selected());
}

void ShowRunCharacter::Update() {
    const int selected = Selected();
    if (selected != shown_) Show(selected);
}

void ShowRunCharacter::Show(int number) {
    shown_ = number;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (!characters[i]) continue;
        // Index 0 is character 1, so number 2 activates index 1 alone; a number outside the list
        // hides each figure found.
        if (engine::Transform* figure = characters[i]->transform().Find(kFigure))
            figure->gameObject().SetActive(static_cast<int>(i) + 1 == number);
    }
}

void ShowRunCharacter::OnCopied(const engine::CopyMap& map) {
    for (auto& character : characters) character = map.Map(character);
}

}  // namespace scenes::game
