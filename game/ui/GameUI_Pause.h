#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Image.h"

// The pause window (this component's own object): freezes the run with a time scale of 0,
// then resumes it exactly where it stopped or abandons it for the menu, banking nothing.
class GameUI_Pause : public engine::ComponentOf<GameUI_Pause> {
public:
    // The dim backdrop behind the window.
    engine::Ref<engine::Image> alpha;
    // The window's buttons; re-shown at each opening so their on-show animations replay.
    engine::Ref<engine::GameObject> homeButton;
    engine::Ref<engine::GameObject> playButton;

    // Bound to the HUD's pause control.
    void OpenWin();
    // Bound to the resume button: the run goes on once the window has zoomed out.
    void CloseWin();
    // Bound to the home button: abandons the run.
    void TouchGoHomeButton();

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    // Switches the touches of the object in play, if there is one.
    static void SetObjectTouchable(bool on);
};
