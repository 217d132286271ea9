#pragma once
#include <string_view>

#include "engine/object/ManagerOf.h"
#include "engine/object/Ref.h"
#include "engine/render/TextLabel.h"

class GameUI_End;

// The HUD shown during a run: the run's money, the pause control and the result window.
// Its group waits above the menu, out of view, until a run slides it in.
class GameUI : public engine::ManagerOf<GameUI> {
public:
    // Root of the HUD group; the object that slides.
    engine::Ref<engine::Transform> mainGroupUI;
    // The result window.
    engine::Ref<GameUI_End> gameUI_End;
    // The run's money; written by the game manager, never by the HUD.
    engine::Ref<engine::TextLabel> moneyText;

    // Command entry for HUD buttons. The HUD has no commands: every string is ignored.
    void TouchButtonEvent(std::string_view e);

    void Start() override;

    void CheckLinks(engine::LinkCheck& check) const override;
};
