/*
 * Builds the pause window: a panel with a title and two captioned buttons, one going home and one
 * resuming the run. The GameUI_Pause component is added before the buttons, because both are bound
 * to its methods, and is then given the shared backdrop and the button objects. The window is
 * returned hidden, and opening it is left to the caller's binding.
 */
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "game/components/PopIn.h"
#include "game/ui/GameUI_Pause.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneKit.h"
#include "scenes/game/Hud.h"

namespace scenes::game {

namespace {
// With a height of 900 the header's centre is at 900 / 2 - 90 = 360, the middle of a band from 270
// to 450.
constexpr engine::Vec2 kPausePanelSize{820, 900};
// The panel art's header band is its top 180 units, kept whole at any panel size.
constexpr float kPauseHeaderY = kPausePanelSize.y / 2 - 90;
constexpr float kButtonSize = 250;

// A round button with its caption under it; both pop in when the window shows them.
kit::Button CaptionedButton(engine::World& world, const char* name, engine::Transform& window,
                            const char* icon, TextId caption, float x, float popDelay) {
    kit::Button button = kit::MakeRoundButton(world, name, window, icon, kButtonSize, {x, -10, 0}, true);
    kit::LabelStyle style;
    style.fontSize = 58;
    // The captions are centred 380 apart, at -190 and 190, so boxes 360 wide leave 20 between
    // them; a box wider than 380 would overlap its neighbour.
    style.box = {360, 90};
    style.color = palette::kInk;
    // At 0.72 of the size the caption sits 180 below the button's centre. The button ends at 125
    // and the caption's box begins at 135, leaving a gap of 10.
    kit::MakeText(world, "Caption", button.root.transform(), caption, {0, -kButtonSize * 0.72f, 0}, style);
    // Placed on the root, so the caption, its child, pops in along with the button.
    button.root.AddComponent<PopIn>().delay = popDelay;
    return button;
}
}  // namespace

GameUI_Pause& MakePauseWindow(engine::World& world, engine::Transform& group, engine::Image& backdrop) {
    engine::GameObject& window = kit::MakeObject(world, "PauseWindow", &group, {0, 60, 0});
    kit::MakePanel(world, "Panel", window.transform(), "sprites/ui/panel.svg", kPausePanelSize);
    kit::LabelStyle title;
    title.fontSize = 80;
    title.box = {760, 120};
    title.outline = 0.08f;
    kit::MakeText(world, "Title", window.transform(), TextId::Paused, {0, kPauseHeaderY, 0}, title);

    auto& pause = window.AddComponent<GameUI_Pause>();
    const engine::Ref<GameUI_Pause> self(pause);
    kit::Button home = CaptionedButton(world, "HomeButton", window.transform(), "sprites/ui/icon_home.svg",
                                       TextId::Home, -190, 0);
    kit::Bind(home.control, self, &GameUI_Pause::TouchGoHomeButton);
    kit::Button play = CaptionedButton(world, "PlayButton", window.transform(), "sprites/ui/icon_play.svg",
                                       TextId::Resume, 190, 0.06f);
    kit::Bind(play.control, self, &GameUI_Pause::CloseWin);
    // Both keys resume; the home button is given none here.
    kit::AnswerKeys(play.root, {engine::InputCommand::Main, engine::InputCommand::Back});

    pause.alpha = backdrop;
    pause.homeButton = home.root;
    pause.playButton = play.root;
    window.SetActive(false);
    return pause;
}

}  // namespace scenes::game
