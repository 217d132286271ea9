#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class PlayerCell;

namespace scenes::game {

// Keeps only the selected character on screen: the menu's selection, or character 1 while
// there is no menu. The others' figures are hidden; every PlayerCell and animator keeps
// running untouched, so a character's state survives being switched away and back.
class ShowRunCharacter : public engine::ComponentOf<ShowRunCharacter> {
public:
    // In character-number order.
    std::vector<engine::Ref<PlayerCell>> characters;

    void Start() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

    // The character number now shown (0 before the first frame).
    int shown() const { return shown_; }

private:
    static int Selected();
    void Show(int number);
    int shown_ = 0;
};

}  // namespace scenes::game
