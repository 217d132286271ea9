#pragma once
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/TextLabel.h"

// The menu controller: shows the bank, keeps the selected character and starts a run.
class MenuUI : public engine::ComponentOf<MenuUI> {
public:
    // The single instance, from its creation until it goes away.
    static MenuUI* get;

    // Root of the menu group; the object that slides.
    engine::Ref<engine::Transform> mainGroupUI;
    // The bank, in decimal.
    engine::Ref<engine::TextLabel> money;

    // The selected character, 1 to 3.
    int GetNowSelectStage() const { return nowSelectStage; }
    // Refreshes the menu from the save record.
    void UpdateUI();
    // The menu buttons' command handler; every command plays the button sound first.
    void TouchButton(std::string_view s);

    void Awake() override;
    void OnDestroy() override;

private:
    // Slides the HUD in, resets the run for the selected character, drops the first object.
    void PlayGame();

    int nowSelectStage = 1;
};
