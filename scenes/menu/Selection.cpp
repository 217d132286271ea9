/*
 * Builds the character selection: three markers in a row, returned for MenuUI to keep, and an
 * arrow control on each side. The arrows send "<<" and ">>" to MenuUI and also answer the Left and
 * Right input commands. The current choice is not held here.
 */
#include "engine/render/Image.h"
#include "game/ui/MenuUI.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneKit.h"
#include "scenes/menu/MenuParts.h"

namespace scenes::menu {

namespace {
// Just above the character's head, under the bar's sign.
constexpr float kMarkersY = 200;
constexpr float kMarkerSpacing = 96;
// Beside the character's head, in front of the room.
constexpr float kArrowsY = -200;
constexpr float kArrowsX = 480;
}  // namespace

std::vector<engine::Ref<engine::Image>> MakeSelection(engine::World& world, engine::Transform& group,
                                                      engine::Ref<MenuUI> menu) {
    engine::Transform& row = kit::MakeObject(world, "Markers", &group, {0, kMarkersY, 0}).transform();
    std::vector<engine::Ref<engine::Image>> markers;
    for (int i = 0; i < 3; ++i) {
        // Centred on the row: i = 0, 1, 2 gives x = -96, 0, 96, so the 58-unit markers have gaps
        // of 38. The 1 subtracted is the middle index of three and has to change with the count.
        engine::Image& marker =
            kit::MakeImage(world, "Marker" + std::to_string(i + 1), row, "sprites/ui/marker.svg", {58, 58},
                           {(static_cast<float>(i) - 1) * kMarkerSpacing, 0, 0});
        markers.emplace_back(marker);
    }
    kit::Button previous = kit::MakeRoundButton(world, "PreviousButton", group, "sprites/ui/icon_prev.svg",
                                                170, {-kArrowsX, kArrowsY, 0}, false);
    Command(previous.control, menu, "<<");
    kit::AnswerKeys(previous.root, {engine::InputCommand::Left});
    kit::Button next = kit::MakeRoundButton(world, "NextButton", group, "sprites/ui/icon_next.svg", 170,
                                            {kArrowsX, kArrowsY, 0}, false);
    Command(next.control, menu, ">>");
    kit::AnswerKeys(next.root, {engine::InputCommand::Right});
    return markers;
}

}  // namespace scenes::menu
