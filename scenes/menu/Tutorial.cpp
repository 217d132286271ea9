#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "game/ui/MenuUI.h"
#include "game/ui/OnPointerBlock.h"
#include "scenes/SceneKit.h"
#include "scenes/menu/MenuParts.h"

namespace scenes::menu {

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kTutorialPanelSize{1000, 1300};
constexpr float kTutorialHeaderY = kTutorialPanelSize.y / 2 - 90;

enum class Swipe { Up, Sideways, None };

struct Step {
    TextId text;
    const char* picture;
    Vec2 size;
    Swipe swipe;
};

void MakeArrow(engine::World& world, engine::Transform& row, const char* icon, Vec3 at, float rotation) {
    kit::MakeImage(world, "Arrow", row, icon, {70, 70}, at, palette::kCoral).transform().localRotation =
        rotation;
}

// One row of the lesson: the thing, which way it goes, and what to do.
void MakeStep(engine::World& world, engine::Transform& window, const Step& step, float y) {
    engine::Transform& row = kit::MakeObject(world, "Step", &window, {0, y, 0}).transform();
    kit::MakeImage(world, "Picture", row, step.picture, step.size, {-330, 0, 0});
    if (step.swipe == Swipe::Up) MakeArrow(world, row, "sprites/ui/icon_next.svg", {-330, 125, 0}, 90);
    if (step.swipe == Swipe::Sideways) {
        MakeArrow(world, row, "sprites/ui/icon_prev.svg", {-445, 0, 0}, 0);
        MakeArrow(world, row, "sprites/ui/icon_next.svg", {-215, 0, 0}, 0);
    }
    kit::LabelStyle style;
    // One size for the three rows in every language: the longest fits it whole.
    style.fontSize = 41;
    // From beside the picture's arrows to 20 units short of the panel's inner frame.
    style.box = {620, 150};
    style.color = palette::kInk;
    style.align = engine::TextAlign::Left;
    kit::MakeText(world, "Text", row, step.text, {150, 0, 0}, style);
}
}  // namespace

engine::Transform& MakeTutorial(engine::World& world, engine::Transform& group, engine::Ref<MenuUI> menu) {
    engine::GameObject& window = kit::MakeObject(world, "TutorialWindow", &group);
    // Dims the menu and takes every touch while the lesson is up.
    kit::MakeImage(world, "Backdrop", window.transform(), nullptr,
                   {engine::RenderSystem::kCanvasWidth, engine::RenderSystem::kCanvasHeight}, {},
                   engine::Color::Black(0.75f))
        .raycastTarget = true;
    engine::Transform& panel = kit::MakeObject(world, "Panel", &window.transform(), {0, 60, 0}).transform();
    kit::MakePanel(world, "Frame", panel, "sprites/ui/panel.svg", kTutorialPanelSize);
    kit::MakeText(world, "Title", panel, TextId::HowToPlay, {0, kTutorialHeaderY, 0}, kit::WindowTitle(920));

    MakeStep(world, panel, {TextId::TutorialSwipeUp, "sprites/game/drink.svg", {122, 160}, Swipe::Up}, 280);
    MakeStep(world, panel,
             {TextId::TutorialSwipeSide, "sprites/game/garbage_can.svg", {160, 160}, Swipe::Sideways}, 10);
    MakeStep(world, panel, {TextId::TutorialHurry, "sprites/game/timer_icon_0.svg", {150, 150}, Swipe::None},
             -260);

    // Inside the panel's foot, so that nothing of the menu behind shows around it.
    kit::Button close = kit::MakeButton(world, "CloseButton", panel, "sprites/ui/button_wide.svg", {560, 192},
                                        {0, -kTutorialPanelSize.y / 2 + 150, 0}, false);
    kit::LabelStyle label;
    label.fontSize = 76;
    label.box = {480, 130};
    label.outline = 0.08f;
    kit::MakeText(world, "Label", close.face, TextId::GotIt, {0, 192 * 10.0f / 240, 0}, label);
    Command(close.control, menu, "CloseTutorial");
    kit::AnswerKeys(close.root, {engine::InputCommand::Main, engine::InputCommand::Back});

    window.SetActive(false);
    return window.transform();
}

}  // namespace scenes::menu
