#pragma once
#include <string_view>
#include <vector>

#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "game/ui/MenuUI_Unlock.h"

// The menu controller: shows the bank, steps through the three characters, shows which one
// is selected and starts a run with it.
class MenuUI : public engine::ManagerOf<MenuUI> {
public:
    // Root of the menu group; the object that slides.
    engine::Ref<engine::Transform> mainGroupUI;
    // The bank, in decimal.
    engine::Ref<engine::TextLabel> money;
    // One selection marker per character, in character order.
    std::vector<engine::Ref<engine::Image>> markingPoint;
    // The tutorial window.
    engine::Ref<engine::Transform> winTutorial;
    // The unlock panel under the play button.
    engine::Ref<MenuUI_Unlock> menuUI_Unlock;

    // The selected character, 1 to 3.
    int GetNowSelectStage() const { return nowSelectStage; }
    // From the press of Play until the result window refreshes the menu on its way home: the
    // selection is the run's character and stays so.
    bool RunUnderWay() const { return runUnderWay_; }
    // Refreshes the markers, the unlock panel and the bank label; the menu is the player's
    // again (the refresh that brings it home ends the run for it).
    void UpdateUI();
    // The menu buttons' command handler; every command plays the button sound first, and an
    // unknown or empty command does nothing else. While a run is under way a change of
    // character (">>", "<<") is refused outright.
    void TouchButton(std::string_view s);

    // Places the menu group, selects character 1, shows the tutorial until it has been closed
    // once, and requests the menu's banner.
    void Start() override;

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Slides the HUD in, resets the run for the selected character, drops the first object.
    void PlayGame();
    void ShowTutorial(bool shown);

    int nowSelectStage = 1;
    bool runUnderWay_ = false;
};
