/*
 * Builds a grid of sprites that keep dissolving and a second camera aimed at them, which gives the
 * meter a heavy picture to draw again. BuildStressScene makes both cameras, the grid, a canvas
 * with a hint label and finally the meter. The meter comes after the second camera because it is
 * handed a reference to it. From then on tweens change the dissolve amounts, with no update code
 * here.
 */
#include <array>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/components/SetDissloveValue.h"
#include "game/components/ShaderStressTest.h"
#include "scenes/SceneDefinitions.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
using kit::Vec2;
using kit::Vec3;

constexpr std::array kPictures{"sprites/game/drink.svg", "sprites/game/garbage_can.svg",
                               "sprites/game/garbage_bag.svg", "sprites/game/garbage_banana.svg"};
// 9 by 17 cells give 153 sprites. At 0.5 a cell their centres run from -2 to 2 across and from -4
// to 4 up, within the cameras' orthographic size of 5.
constexpr int kColumns = 9, kRows = 17;
constexpr float kCell = 0.5f;

// Every sprite dissolves away and back at its own pace, so no two frames draw alike.
void MakeDissolvingGrid(engine::World& world) {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The running index picks both picture and pace. Row 1 starts at 9, and 9 % 4 is 1, so
            // its pictures are shifted by one from row 0.
            const int i = row * kColumns + column;
            const Vec3 at{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kCell,
                          (static_cast<float>(row) - (kRows - 1) / 2.0f) * kCell, 0};
            auto& sprite = kit::MakeSprite(world, "Stress Sprite", nullptr,
                                           kPictures[static_cast<std::size_t>(i) % kPictures.size()],
                                           {kCell * 0.9f, kCell * 0.9f}, at, 0);
            auto& dissolve = sprite.gameObject().AddComponent<SetDissloveValue>();
            const engine::Ref<SetDissloveValue> field(dissolve);
            // One way takes 0.8 s for sprite 0 and 0.8 + 0.013 * 152 = 2.776 s for the last. The
            // callback holds a Ref and tests it before writing, since the tween calls it long
            // after this function has returned.
            engine::Tweens::Float(dissolve, 0, 1, 0.8f + 0.013f * static_cast<float>(i),
                                  [field](float v) {
                                      if (field) field->disslovaAmount = v;
                                  })
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine)
                .SetLink(sprite.gameObject());
        }
    }
}

void BuildStressScene(engine::Engine& engine) {
    engine::World& world = engine.world;
    engine::GameObject& main = kit::MakeObject(world, "Main Camera", nullptr, {0, 0, -10});
    auto& camera = main.AddComponent<engine::Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = palette::kInk;

    // What the meter renders once more each frame: the same grid, seen again.
    engine::GameObject& extra = kit::MakeObject(world, "Stress Camera", nullptr, {0, 0, -10});
    auto& stressCamera = extra.AddComponent<engine::Camera>();
    stressCamera.orthographicSize = 5;
    // Position and size match the main camera's, so both see the same grid. Only the flag sets
    // this one apart.
    stressCamera.isMain = false;

    MakeDissolvingGrid(world);

    engine::GameObject& ui = kit::MakeObject(world, "Canvas", nullptr);
    ui.AddComponent<engine::Canvas>();
    kit::LabelStyle style;
    style.fontSize = 44;
    style.box = {1150, 200};
    style.outline = 0.08f;
    kit::MakeLabel(world, "Hint", ui.transform(),
                   "Stress: the camera is rendered twice a frame;\nthe rate is in the log", {0, -1180, 0},
                   style);

    auto& meter = kit::MakeObject(world, "StressMeter", nullptr).AddComponent<ShaderStressTest>();
    meter.cam = engine::Ref<engine::Camera>(stressCamera);
}
}  // namespace

engine::SceneDefinition StressScene() {
    // The definition gets the same array the grid draws from, so a picture added there reaches
    // both.
    return kit::DefineScene(kPictures, BuildStressScene);
}

}  // namespace scenes
