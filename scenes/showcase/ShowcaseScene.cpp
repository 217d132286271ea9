/*
 * Builds a demonstration scene in two layers: sprites in world units seen by an orthographic
 * camera, and a canvas with labels, a button picture and a particle burst. Two endless tweens move
 * the drink and dissolve the can without further calls. Clicks land on an invisible image spanning
 * the canvas, whose ClickBurst component holds the particle system.
 */
#include "scenes/showcase/ShowcaseScene.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenManager.h"
#include "game/components/ClickBurst.h"
#include "game/components/SetDissloveValue.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
using engine::Assets;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Box and outline follow the font size: at 130 the box is 208 units high and the outline 7.8 wide.
// The width stays 1100, whatever the text. The label is returned so that a caller can set more on
// it, as the title does with `bold`.
engine::TextLabel& Label(engine::World& world, engine::Transform& parent, const char* name, std::string text,
                         Vec3 at, float size, Color color) {
    engine::GameObject& go = world.CreateObject(name, &parent);
    go.transform().localPosition = at;
    auto& label = go.AddComponent<engine::TextLabel>();
    label.text = std::move(text);
    label.fontSize = size;
    label.size = {1100, size * 1.6f};
    label.color = color;
    label.outline = Color::Rgb(0x2b2140);
    label.outlineWidth = size * 0.06f;
    return label;
}

void BuildShowcaseScene(engine::Engine& e) {
    engine::World& world = e.world;

    engine::GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().localPosition = {0, 0, -10};
    auto& camera = cam.AddComponent<engine::Camera>();
    // Half the height in view, so the camera shows 12 world units from top to bottom, the height
    // given to the background below.
    camera.orthographicSize = 6;
    camera.backgroundColor = Color::Rgb(0x3a2f5b);

    engine::GameObject& bg = world.CreateObject("Background");
    auto& bgSprite = bg.AddComponent<engine::SpriteRenderer>();
    bgSprite.sprite = Assets::Id("sprites/game/background.svg");
    // The width comes from the 1242 by 2688 proportions, about 5.54 units for a height of 12, so
    // the picture is not stretched. Change both numbers together.
    bgSprite.size = {12.0f * 1242 / 2688, 12};
    bgSprite.sortingOrder = -10;

    engine::GameObject& drink = world.CreateObject("Eased Drink");
    drink.transform().localPosition = {-1.6f, 1.5f, 0};
    auto& drinkSprite = drink.AddComponent<engine::SpriteRenderer>();
    drinkSprite.sprite = Assets::Id("sprites/game/drink.svg");
    drinkSprite.size = {1.3f, 1.7f};
    // A loop count of -1 never ends, and Yoyo runs each second pass backwards: 1.6 seconds across
    // and 1.6 back. InOutBack overshoots at the ends, so the drink swings a little past x = -1.6
    // and 1.6.
    engine::Tweens::LocalMove(drink.transform(), {1.6f, 1.5f, 0}, 1.6f)
        .SetEase(engine::Ease::InOutBack)
        .SetLoops(-1, engine::LoopType::Yoyo);

    engine::GameObject& can = world.CreateObject("Dissolving Can");
    can.transform().localPosition = {0, -2.4f, 0};
    auto& canSprite = can.AddComponent<engine::SpriteRenderer>();
    canSprite.sprite = Assets::Id("sprites/game/garbage_can.svg");
    canSprite.size = {2.2f, 2.2f};
    // Dissolves away and back, to show the material parameter at work.
    auto& dissolve = can.AddComponent<SetDissloveValue>();
    const engine::Ref<SetDissloveValue> field(dissolve);
    // The tween only supplies a number from 0 to 1; the setter writes it into the component, after
    // checking the reference because the tween has no end of its own. One trip there and back
    // takes 3 seconds. The link ties the tween to the can.
    engine::Tweens::Float(dissolve, 0, 1, 1.5f,
                          [field](float v) {
                              if (field) field->disslovaAmount = v;
                          })
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(can);

    engine::GameObject& ui = world.CreateObject("Canvas");
    ui.AddComponent<engine::Canvas>();
    engine::Transform& root = ui.transform();

    // First child of the canvas, so the button and labels made after it are drawn over it.
    engine::GameObject& catcher = world.CreateObject("Click Catcher", &root);
    auto& catcherImage = catcher.AddComponent<engine::Image>();
    catcherImage.size = {1242, 2688};
    // Black with an alpha of 0: the image takes clicks without showing.
    catcherImage.color = Color::Black(0);

    engine::GameObject& button = world.CreateObject("Round Button", &root);
    button.transform().localPosition = {420, 1100, 0};
    auto& buttonImage = button.AddComponent<engine::Image>();
    buttonImage.sprite = Assets::Id("sprites/ui/button_round.svg");
    buttonImage.size = {240, 240};
    // Off here and on the icon, so a click over the button passes through to the catcher and still
    // sets off a burst.
    buttonImage.raycastTarget = false;
    engine::GameObject& icon = world.CreateObject("Pause Icon", &button.transform());
    auto& iconImage = icon.AddComponent<engine::Image>();
    iconImage.sprite = Assets::Id("sprites/ui/icon_pause.svg");
    iconImage.size = {150, 150};
    iconImage.raycastTarget = false;

    Label(world, root, "Latin Label", "Sip or Toss", {0, 1050, 0}, 130, Color::Rgb(0xffd166)).bold = true;
    Label(world, root, "CJK Label", "喝還是丟？ 飲むか捨てるか", {0, 880, 0}, 72, Color::White());
    // The tags are part of the string and show bold, italic, colour and size changes within one
    // label; the size and colour passed here apply to the text outside them.
    Label(world, root, "Rich Label",
          "<b>Rich</b> <i>text</i> <color=#06d6a0>colour</color> and <size=110>size</size>", {0, 760, 0}, 64,
          Color::White());
    Label(world, root, "Hint", "Click anywhere for a burst", {0, -1150, 0}, 56, Color::Rgb(0xfff4e0));

    engine::GameObject& burst = world.CreateObject("Coin Burst", &root);
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    particles.sprite = Assets::Id("sprites/ui/particle_coin.svg");
    // With a rate of 0 and no loop, coins come only as bursts of 24, not as a stream.
    particles.burst = 24;
    particles.rate = 0;
    particles.loop = false;
    particles.lifetime = 0.9f;
    particles.speedRange = {500, 1100};
    particles.spread = 360;
    // Strong enough to turn the coins within their 0.9 seconds: one sent straight up at 1100 peaks
    // after about 0.6 seconds, some 336 units up, then falls.
    particles.gravity = {0, -1800};
    particles.startSize = 70;
    particles.endSize = 30;
    particles.spin = 360;
    particles.endColor = Color::White();
    catcher.AddComponent<ClickBurst>().particles = engine::Ref<engine::ParticleSystem>(particles);
}
}  // namespace

engine::SceneDefinition ShowcaseScene() {
    // Static, so the array stays valid after this function returns its definition. It names the
    // six pictures the builder uses; keep the two in step.
    static constexpr const char* kShowcaseTextures[] = {
        "sprites/game/background.svg", "sprites/game/drink.svg",    "sprites/game/garbage_can.svg",
        "sprites/ui/button_round.svg", "sprites/ui/icon_pause.svg", "sprites/ui/particle_coin.svg"};
    return kit::DefineScene(kShowcaseTextures, BuildShowcaseScene);
}

}  // namespace scenes
