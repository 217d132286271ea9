#pragma once
#include <functional>
#include <span>
#include <string>

#include "engine/input/InputCommand.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/render/DrawList.h"
#include "scenes/Palette.h"
#include "scenes/Texts.h"

namespace engine {
class Image;
class SpriteRenderer;
class TextLabel;
}  // namespace engine
class OnPointerBlock;

// Small builders that keep the scene files reading as a list of objects.
namespace scenes::kit {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// A scene that decodes `textures` (asset paths) while it loads and is made by `build`.
engine::SceneDefinition DefineScene(std::span<const char* const> textures,
                                    std::function<void(engine::Engine&)> build);

// An empty object at `at` (local to `parent`).
engine::GameObject& MakeObject(engine::World& world, std::string name, engine::Transform* parent,
                               Vec3 at = {});

// A world sprite of `size` world units; the lower `order` draws first.
engine::SpriteRenderer& MakeSprite(engine::World& world, std::string name, engine::Transform* parent,
                                   const char* sprite, Vec2 size, Vec3 at, int order);

// A UI picture (no pointer hits) of `size` canvas units; a null sprite is a plain `color` rect.
engine::Image& MakeImage(engine::World& world, std::string name, engine::Transform& parent,
                         const char* sprite, Vec2 size, Vec3 at = {}, Color color = palette::kWhite);

// A nine-sliced UI picture (no pointer hits): the corners and edges the sprite's file marks
// keep `borderScale` canvas units per unit of the art whatever `size` is, so a panel's header
// band and corners are never squashed.
engine::Image& MakePanel(engine::World& world, std::string name, engine::Transform& parent,
                         const char* sprite, Vec2 size, Vec3 at = {}, float borderScale = 1);

// The button art is 240 units tall: at this border scale a button of `size` keeps its round
// caps whole and stretches only between them.
inline float ButtonBorderScale(Vec2 size) {
    return size.y / 240;
}

struct LabelStyle {
    float fontSize = 60;
    Vec2 box{900, 120};
    Color color = palette::kWhite;
    // Outline thickness as a share of the font size; 0 for none.
    float outline = 0;
    Color outlineColor = palette::kInk;
    bool bold = true;
    engine::TextAlign align = engine::TextAlign::Center;
    // A text too large for `box` is drawn smaller, down to this share of `fontSize`, and then
    // cut short with an ellipsis; 1 keeps the size.
    float shrinkTo = 0.6f;
};

// The title in a window's header band, `width` canvas units wide.
inline LabelStyle WindowTitle(float width) {
    LabelStyle title;
    title.fontSize = 88;
    title.box = {width, 130};
    title.outline = 0.08f;
    return title;
}

// A UI label with a fixed text (numbers that code rewrites).
engine::TextLabel& MakeLabel(engine::World& world, std::string name, engine::Transform& parent,
                             std::string text, Vec3 at, const LabelStyle& style);
// A UI label that shows `id` in the device's language.
engine::TextLabel& MakeText(engine::World& world, std::string name, engine::Transform& parent, TextId id,
                            Vec3 at, const LabelStyle& style);

// A pressable control: `root` carries the pointer control, `face` the picture and whatever
// is drawn on it, so the press animation and animations of the root never fight.
struct Button {
    engine::GameObject& root;
    engine::Transform& face;
    engine::Image& image;
    OnPointerBlock& control;
};

// A button drawn with `sprite` nine-sliced at `size`; `closesGate` shuts the input gate on click (for
// buttons that start a window zoom or a slide, which reopen it when they end).
Button MakeButton(engine::World& world, std::string name, engine::Transform& parent, const char* sprite,
                  Vec2 size, Vec3 at, bool closesGate);
// A round button with `icon` on its raised face.
Button MakeRoundButton(engine::World& world, std::string name, engine::Transform& parent, const char* icon,
                       float diameter, Vec3 at, bool closesGate);
// An icon for a button face, centred where the sprite's face is raised.
engine::Image& MakeIcon(engine::World& world, const Button& button, const char* icon, float size, Vec3 at);

// Lets the keys and controller buttons that give `commands` press `control` as a finger would;
// of two controls on screen answering one command, the higher `priority` wins.
void AnswerKeys(engine::GameObject& control, std::initializer_list<engine::InputCommand> commands,
                int priority = 0);

// Binds `onClick` to the control's click; press and release get handlers too, since the
// control only plays its press animation for hooks that have one.
void Bind(OnPointerBlock& control, std::function<void()> onClick);
// Binds a click to `method` of `target`, skipped once the target is gone.
template <class T>
void Bind(OnPointerBlock& control, engine::Ref<T> target, void (T::*method)()) {
    Bind(control, [target, method] {
        if (target) (target.get()->*method)();
    });
}

}  // namespace scenes::kit
