/*
 * Builds the menu scene: one canvas that carries the MenuUI component, and under it a group
 * holding the menu's pictures, controls and windows. The pieces are built first, taking a
 * reference to MenuUI where their controls need it, and MenuUI is then handed the parts it works
 * on. A control bound through Command sends its press to MenuUI::TouchButton as a string naming
 * the action. Build order matters: the play area needs the bank's label, and the tutorial has to
 * end up over everything else.
 */
#include "engine/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "game/components/DissolveIn.h"
#include "game/components/SetDissloveValue.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MenuUI_Unlock.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BootParts.h"
#include "scenes/menu/MenuParts.h"

namespace scenes {

namespace menu {
// The handler keeps the pointer to the command's text, not a copy, so the text must outlive the
// control; the menu's pieces pass string literals. If the menu reference tests false at the press,
// nothing happens.
void Command(OnPointerBlock& control, engine::Ref<MenuUI> menu, const char* command) {
    kit::Bind(control, [menu, command] {
        if (menu) menu->TouchButton(command);
    });
}
}  // namespace menu

namespace {
// Covers the pieces in the sibling sources too, such as the tutorial's timer icon and the
// collection's locked characters. A picture newly used by one of those pieces belongs here as
// well, because this list is what the scene's definition is given.
constexpr const char* kMenuTextures[] = {
    "sprites/ui/menu_logo.svg",
    "sprites/ui/veil.svg",
    "sprites/ui/button_round.svg",
    "sprites/ui/button_wide.svg",
    "sprites/ui/button_wide_yellow.svg",
    "sprites/ui/button_wide_locked.svg",
    "sprites/ui/lock_badge.svg",
    "sprites/ui/icon_info.svg",
    "sprites/ui/icon_prev.svg",
    "sprites/ui/icon_next.svg",
    "sprites/ui/icon_play.svg",
    "sprites/ui/icon_close.svg",
    "sprites/ui/icon_settings.svg",
    "sprites/ui/icon_music.svg",
    "sprites/ui/icon_sound.svg",
    "sprites/ui/icon_vibrate.svg",
    "sprites/ui/icon_facebook.svg",
    "sprites/ui/icon_instagram.svg",
    "sprites/ui/icon_twitter.svg",
    "sprites/ui/icon_star.svg",
    "sprites/ui/swipe_arrow.svg",
    "sprites/ui/marker.svg",
    "sprites/ui/coin.svg",
    "sprites/ui/atm.svg",
    "sprites/ui/particle_coin.svg",
    "sprites/ui/panel.svg",
    "sprites/game/drink.svg",
    "sprites/game/garbage_can.svg",
    "sprites/game/garbage_banana.svg",
    "sprites/game/garbage_fishbone.svg",
    "sprites/game/garbage_bag.svg",
    "sprites/game/garbage_shoe.svg",
    "sprites/game/garbage_bulb.svg",
    "sprites/game/char1_idle.svg",
    "sprites/game/char2_idle.svg",
    "sprites/game/char3_idle.svg",
    "sprites/game/char1_locked.svg",
    "sprites/game/char2_locked.svg",
    "sprites/game/char3_locked.svg",
    "sprites/game/timer_icon_0.svg",
};

// The bank at the top: a coin and the number, on a pill that answers "Info".
engine::TextLabel& MakeBank(engine::World& world, engine::Transform& group, engine::Ref<MenuUI> menu) {
    kit::Button bank = kit::MakeButton(world, "BankButton", group, "sprites/ui/button_wide_yellow.svg",
                                       {480, 165}, {0, 1175, 0}, false);
    // Lifts the coin and the number by the share of the button's height that the play and tutorial
    // buttons also use for their labels: 165 * 10 / 240 = 6.875 units.
    const float faceY = 165 * 10.0f / 240;
    kit::MakeImage(world, "Coin", bank.face, "sprites/ui/coin.svg", {104, 104}, {-150, faceY, 0});
    kit::LabelStyle style;
    style.fontSize = 80;
    style.box = {290, 120};
    style.color = palette::kInk;
    engine::TextLabel& money = kit::MakeLabel(world, "Money", bank.face, "0", {45, faceY, 0}, style);
    menu::Command(bank.control, menu, "Info");
    return money;
}

void BuildMenuScene(engine::Engine& engine, const LinkPages& pages) {
    engine::World& world = engine.world;
    engine::GameObject& canvas = kit::MakeObject(world, "MenuCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>();
    auto& menuUI = canvas.AddComponent<MenuUI>();
    // Taken before the pieces exist, so that their controls can bind to the menu while its own
    // fields are still unset; the handlers use it only when a press comes.
    const engine::Ref<MenuUI> menu(menuUI);
    engine::Transform& group = kit::MakeObject(world, "MenuGroup", &canvas.transform()).transform();
    // Calms the room behind the title and the collection, fading out above the character.
    kit::MakeImage(world, "Veil", group, "sprites/ui/veil.svg", {1242, 1180}, {0, 1344 - 590, 0});

    // Mirrors the settings gear at x = 490. Its inner edge is at -410 and the 480-wide bank starts
    // at -240, which leaves 170 units between them.
    kit::Button tutorial = kit::MakeRoundButton(world, "TutorialButton", group, "sprites/ui/icon_info.svg",
                                                160, {-490, 1175, 0}, false);
    menu::Command(tutorial.control, menu, "OpenTutorial");
    // Made ahead of the play area, which shakes this label when the ATM is pressed with an empty
    // bank.
    engine::TextLabel& money = MakeBank(world, group, menu);
    engine::GameObject& logo =
        kit::MakeImage(world, "Logo", group, "sprites/ui/menu_logo.svg", {420, 294}, {0, 946, 0})
            .gameObject();
    logo.AddComponent<SetDissloveValue>();
    logo.AddComponent<DissolveIn>().duration = 0.8f;
    menu::MakeCollection(world, group);
    std::vector<engine::Ref<engine::Image>> markers = menu::MakeSelection(world, group, menu);
    MenuUI_Unlock& unlock = menu::MakePlayArea(world, group, menu, money);
    // The tutorial comes last: its backdrop dims and blocks every control, the gear included.
    menu::MakeSettings(world, group, pages);
    engine::Transform& tutorialWindow = menu::MakeTutorial(world, group, menu);

    menuUI.mainGroupUI = group;
    menuUI.money = money;
    // The list is moved out, so `markers` must not be read after this line. Its order is the
    // character order.
    menuUI.markingPoint = std::move(markers);
    menuUI.winTutorial = tutorialWindow;
    menuUI.menuUI_Unlock = unlock;
}
}  // namespace

engine::SceneDefinition MenuScene() {
    // The link pages are read once, when the definition is made, and the builder holds them by
    // value, so they are still there whenever the scene is built.
    engine::SceneDefinition definition = kit::DefineScene(
        kMenuTextures, [pages = ReadLinkPages()](engine::Engine& engine) { BuildMenuScene(engine, pages); });
    definition.sounds = boot::AudioClips();
    return definition;
}

}  // namespace scenes
