#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/World.h"
#include "engine/platform/Assets.h"
#include "scenes/LinkPages.h"

class MenuUI;
class MenuUI_Setting;
class OnPointerBlock;
class MenuUI_Unlock;
namespace engine {
class Image;
class TextLabel;
}  // namespace engine

// The pieces of the menu group, each built under the group by its own file.
namespace scenes::menu {

// Binds a control of the menu to one of the menu's commands.
void Command(OnPointerBlock& control, engine::Ref<MenuUI> menu, const char* command);

// The play button (at its rest place in its own area), its coin badge, the ATM under it
// and the coins the ATM streams into it; a press on the ATM with nothing in the bank shakes
// the bank's label.
MenuUI_Unlock& MakePlayArea(engine::World& world, engine::Transform& group, engine::Ref<MenuUI> menu,
                            engine::TextLabel& bank);

// The selection markers, in character order, and the previous and next controls.
std::vector<engine::Ref<engine::Image>> MakeSelection(engine::World& world, engine::Transform& group,
                                                      engine::Ref<MenuUI> menu);

// The collection strip: a horizontal scroll list of collectibles with their "new" markers.
void MakeCollection(engine::World& world, engine::Transform& group);

// The settings control ("Settings", the gear) and the settings window with its own backdrop
// (both hidden): three switches and four links, each button named after its command, and
// the close control ("Close").
MenuUI_Setting& MakeSettings(engine::World& world, engine::Transform& group, const LinkPages& pages);

// The tutorial window (inactive) with its close command; returns its root.
engine::Transform& MakeTutorial(engine::World& world, engine::Transform& group, engine::Ref<MenuUI> menu);

}  // namespace scenes::menu
