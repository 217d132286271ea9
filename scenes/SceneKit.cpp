/*
 * Builds scene objects in layers: MakeObject creates and places, MakeSprite, MakeImage and
 * MakeLabel add one component to such an object, and MakePanel, MakeText and the button builders
 * refine those results. Builders return references, so a scene can go on adjusting what it got. A
 * button comes out without click behaviour; Bind gives it handlers, and AnswerKeys can let
 * commands press it.
 */
#include "scenes/SceneKit.h"

#include <utility>

#include "engine/input/CommandControl.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/text/LanguageBlock.h"
#include "game/ui/OnPointerBlock.h"

namespace scenes::kit {

namespace {
// Id 0 stands for no sprite, which lets callers pass a null path for a plain coloured rectangle.
engine::AssetId Asset(const char* path) {
    return path ? engine::Assets::Id(path) : 0;
}

// Milder than the 1.2 the pointer control starts with; z stays 1, as the face is flat.
constexpr Vec3 kPressedScale{1.12f, 1.12f, 1};
// How far above the sprite's centre its face is raised, as a share of its height.
constexpr float kRoundFaceLift = 8.0f / 240;
}  // namespace

// Paths are turned into ids right here, so the span need not outlive the call. `build` is stored,
// not run.
engine::SceneDefinition DefineScene(std::span<const char* const> textures,
                                    std::function<void(engine::Engine&)> build) {
    engine::SceneDefinition definition;
    for (const char* path : textures) definition.textures.push_back(engine::Assets::Id(path));
    definition.build = std::move(build);
    return definition;
}

// The position is set after the object has its parent and is local to it, so moving the parent
// carries the object along.
engine::GameObject& MakeObject(engine::World& world, std::string name, engine::Transform* parent, Vec3 at) {
    engine::GameObject& go = world.CreateObject(std::move(name), parent);
    go.transform().localPosition = at;
    return go;
}

engine::SpriteRenderer& MakeSprite(engine::World& world, std::string name, engine::Transform* parent,
                                   const char* sprite, Vec2 size, Vec3 at, int order) {
    auto& renderer = MakeObject(world, std::move(name), parent, at).AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Asset(sprite);
    renderer.size = size;
    renderer.sortingOrder = order;
    return renderer;
}

// Pointer hits are switched off so that decoration, such as an icon on a button, does not take the
// touch from what lies under it. A caller that wants hits turns them on again, as MakeButton does.
engine::Image& MakeImage(engine::World& world, std::string name, engine::Transform& parent,
                         const char* sprite, Vec2 size, Vec3 at, Color color) {
    auto& image = MakeObject(world, std::move(name), &parent, at).AddComponent<engine::Image>();
    image.sprite = Asset(sprite);
    image.size = size;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Image& MakePanel(engine::World& world, std::string name, engine::Transform& parent,
                         const char* sprite, Vec2 size, Vec3 at, float borderScale) {
    engine::Image& image = MakeImage(world, std::move(name), parent, sprite, size, at);
    image.sliced = true;
    image.borderScale = borderScale;
    return image;
}

// Sizes derive from the style's font size: a window title of 88 with shrinkTo 0.6 may shrink to
// 52.8, and its outline share of 0.08 gives a width of 7.04.
engine::TextLabel& MakeLabel(engine::World& world, std::string name, engine::Transform& parent,
                             std::string text, Vec3 at, const LabelStyle& style) {
    auto& label = MakeObject(world, std::move(name), &parent, at).AddComponent<engine::TextLabel>();
    label.text = std::move(text);
    label.fontSize = style.fontSize;
    label.minFontSize = style.fontSize * style.shrinkTo;
    label.size = style.box;
    label.color = style.color;
    label.bold = style.bold;
    label.align = style.align;
    // With a share of 0 the label keeps its own outline defaults, and outlineColor has no effect.
    if (style.outline > 0) {
        label.outline = style.outlineColor;
        label.outlineWidth = style.fontSize * style.outline;
    }
    return label;
}

engine::TextLabel& MakeText(engine::World& world, std::string name, engine::Transform& parent, TextId id,
                            Vec3 at, const LabelStyle& style) {
    const Translations& t = Text(id);
    // The English text until the block picks the device's language before the first frame.
    engine::TextLabel& label = MakeLabel(world, std::move(name), parent, t.english, at, style);
    // The block sits on the label's own object and gets all eight strings, so the language can be
    // chosen later without the table. A language added to Translations needs a line here as well.
    auto& block = label.gameObject().AddComponent<LanguageBlock>();
    block.textType = LanguageBlock::TextEnum::UiText;
    block._chineseTraditional = t.chineseTraditional;
    block._chineseSimplified = t.chineseSimplified;
    block._english = t.english;
    block._japanese = t.japanese;
    block._korean = t.korean;
    block._spanish = t.spanish;
    block._portuguese = t.portuguese;
    block._russian = t.russian;
    return label;
}

// Makes two objects: a root that holds the position and the pointer control, and a child "Face"
// that holds the picture. The border scale follows the height, so a button 120 units tall gets 120
// / 240 = 0.5.
Button MakeButton(engine::World& world, std::string name, engine::Transform& parent, const char* sprite,
                  Vec2 size, Vec3 at, bool closesGate) {
    engine::GameObject& root = MakeObject(world, std::move(name), &parent, at);
    engine::Image& image =
        MakePanel(world, "Face", root.transform(), sprite, size, {}, ButtonBorderScale(size));
    // MakePanel left hits off; without this line the button would have no picture that takes a
    // touch.
    image.raycastTarget = true;
    auto& control = root.AddComponent<OnPointerBlock>();
    // The press scales the face, not the root, so whatever is parented to the face grows with it.
    control.targetTransform = &image.transform();
    control.targetScale = kPressedScale;
    control.defaultScale = Vec3::One();
    control.autoUilibDisable = closesGate;
    return {root, image.transform(), image, control};
}

Button MakeRoundButton(engine::World& world, std::string name, engine::Transform& parent, const char* icon,
                       float diameter, Vec3 at, bool closesGate) {
    Button button = MakeButton(world, std::move(name), parent, "sprites/ui/button_round.svg",
                               {diameter, diameter}, at, closesGate);
    // At a diameter of 240 the icon is 144 units wide and sits 8 above the centre; both figures
    // scale with the diameter.
    MakeIcon(world, button, icon, diameter * 0.6f, {0, diameter * kRoundFaceLift, 0});
    return button;
}

// Parented to the face, so the icon follows the press animation; `at` is measured from the face's
// centre.
engine::Image& MakeIcon(engine::World& world, const Button& button, const char* icon, float size, Vec3 at) {
    return MakeImage(world, "Icon", button.face, icon, {size, size}, at);
}

void AnswerKeys(engine::GameObject& control, std::initializer_list<engine::InputCommand> commands,
                int priority) {
    control.AddComponent<engine::CommandControl>(commands, priority);
}

// The empty lambdas are needed: OnPointerBlock::Passes rejects an event whose hook has no handler,
// and the scaling on press and release comes after that test.
void Bind(OnPointerBlock& control, std::function<void()> onClick) {
    control.pointClick.Add(std::move(onClick));
    control.pointDown.Add([] {});
    control.pointUp.Add([] {});
}

}  // namespace scenes::kit
