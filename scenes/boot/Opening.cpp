#include <array>

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/Mask.h"
#include "engine/render/RenderSystem.h"
#include "game/core/AnimEvent.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BootParts.h"

namespace scenes::boot {

namespace {
using engine::Color;
using engine::Ease;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kScreenSize{engine::RenderSystem::kCanvasWidth, engine::RenderSystem::kCanvasHeight};
// The room as the run shows it, in canvas units (224 to a world unit).
constexpr Vec3 kCharacterAt{0, -464, 0};
constexpr Vec2 kCharacterSize{1030, 1259};
constexpr Vec3 kTableAt{0, -922, 0};
constexpr Vec2 kTableSize{1322, 397};
constexpr Vec3 kRest{0, -672, 0};
constexpr Vec3 kAbove{0, 1650, 0};
// The caption hangs below the ceiling's lamps; what drops comes out from behind its foot.
constexpr Vec3 kCardAt{0, 800, 0};
constexpr Vec2 kCardSize{1040, 300};
constexpr float kDropTop = kCardAt.y - kCardSize.y / 2 + 12;
// The masked space they drop in, centred on its own object: their keys are relative to it.
constexpr Vec3 kDropAt{0, (kDropTop - kScreenSize.y / 2) / 2, 0};
// The hand's fingertip is this far above its centre.
constexpr Vec3 kFingertip{0, 116, 0};
constexpr float kSwipe = 450;

constexpr float kIntro = 0.6f;
constexpr float kLessonSeconds = 2;
constexpr int kRounds = 3;
constexpr float kOutro = 19.0f;
constexpr float kOpeningLength = 20;

enum class Way { Up, Left, Right };

struct Lesson {
    const char* object;
    Way way;
    const char* pose;  // the character's reaction
};
constexpr std::array kLessons{
    Lesson{"Drop/Drink", Way::Up, "sprites/game/char1_drink.svg"},
    Lesson{"Drop/Banana", Way::Left, "sprites/game/char1_toss_left.svg"},
    Lesson{"Drop/Bag", Way::Right, "sprites/game/char1_toss_right.svg"},
};
constexpr const char* kIdle = "sprites/game/char1_idle.svg";

// Unit vectors, so that a direction times a number is a distance in canvas units.
Vec3 Direction(Way way) {
    switch (way) {
        case Way::Up:
            return {0, 1, 0};
        case Way::Left:
            return {-1, 0, 0};
        case Way::Right:
            return {1, 0, 0};
    }
    return {};
}

// The arrow's picture points right when unturned; angles grow anticlockwise, so a quarter turn
// points it up.
float ArrowTurn(Way way) {
    switch (way) {
        case Way::Up:
            return 90;
        case Way::Left:
            return 180;
        case Way::Right:
            return 0;
    }
    return 0;
}

// Where the arrow starts, relative to the thing at rest.
Vec3 ArrowOffset(Way way) {
    switch (way) {
        case Way::Up:
            return {260, 250, 0};
        case Way::Left:
            return {-200, 280, 0};
        case Way::Right:
            return {200, 280, 0};
    }
    return {};
}

// Where a swiped thing ends up: drinks go up and away, garbage flies off the side.
Vec3 Away(Way way) {
    // Positions on the canvas, not offsets from the resting place as in ArrowOffset.
    switch (way) {
        case Way::Up:
            return {0, 1800, 0};
        case Way::Left:
            return {-1100, -420, 0};
        case Way::Right:
            return {1100, -420, 0};
    }
    return {};
}

// One lesson from t: the thing drops onto the table, the hand swipes it the right way, it
// leaves and the character reacts.
void KeyLesson(engine::ClipBuilder& clip, const Lesson& lesson, float t) {
    const std::string object = lesson.object;
    const Vec3 dir = Direction(lesson.way);
    const Vec3 swiped = kRest + dir * kSwipe;
    const Vec3 above = kAbove - kDropAt, rest = kRest - kDropAt, away = Away(lesson.way) - kDropAt;

    clip.Active(object, t, true).Rotation(object, t, 0).Scale(object, t, Vec3::One());
    MoveKeys(clip, object, t, t + 0.42f, above, rest, Ease::InQuad);
    MoveKeys(clip, object, t + 0.42f, t + 0.6f, rest, rest + Vec3{0, 28, 0}, Ease::OutQuad);
    MoveKeys(clip, object, t + 0.6f, t + 0.72f, rest + Vec3{0, 28, 0}, rest, Ease::InQuad);
    MoveKeys(clip, object, t + 0.9f, t + 1.15f, rest, swiped - kDropAt, Ease::InOutSine);
    MoveKeys(clip, object, t + 1.15f, t + 1.45f, swiped - kDropAt, away, Ease::InQuad);
    if (lesson.way == Way::Up)
        ScaleKeys(clip, object, t + 1.15f, t + 1.45f, Vec3::One(), Vec3{0.6f, 0.6f, 1}, Ease::InQuad);
    else
        clip.Rotation(object, t + 1.15f, 0).Rotation(object, t + 1.45f, lesson.way == Way::Left ? 160 : -160);
    clip.Active(object, t + 1.46f, false);
    clip.Position(object, t + 1.47f, above);

    // The hand comes to the thing, presses and swipes.
    const Vec3 handFrom = kRest - kFingertip + Vec3{24, 0, 0};
    clip.Active("Hand", t + 0.65f, true);
    MoveKeys(clip, "Hand", t + 0.65f, t + 0.85f, handFrom + Vec3{160, -260, 0}, handFrom, Ease::OutQuad);
    ScaleKeys(clip, "Hand", t + 0.82f, t + 0.9f, Vec3::One(), Vec3{0.9f, 0.9f, 1}, Ease::OutQuad);
    MoveKeys(clip, "Hand", t + 0.9f, t + 1.15f, handFrom, handFrom + dir * kSwipe, Ease::InOutSine);
    ScaleKeys(clip, "Hand", t + 1.15f, t + 1.25f, Vec3{0.9f, 0.9f, 1}, Vec3::One(), Ease::OutQuad);
    clip.Active("Hand", t + 1.45f, false);

    clip.Active("Ripple", t + 0.85f, true);
    clip.Position("Ripple", t + 0.85f, kRest);
    ScaleKeys(clip, "Ripple", t + 0.85f, t + 1.15f, Vec3{0.3f, 0.3f, 1}, Vec3{1.6f, 1.6f, 1}, Ease::OutQuad);
    clip.Color("Ripple", t + 0.85f, Color{1, 1, 1, 0.9f}).Color("Ripple", t + 1.15f, Color{1, 1, 1, 0});
    clip.Active("Ripple", t + 1.16f, false);

    // Beside the thing, clear of the character's face, an arrow shows the way.
    const Vec3 arrowAt = kRest + ArrowOffset(lesson.way);
    clip.Active("Arrow", t + 0.5f, true).Rotation("Arrow", t + 0.5f, ArrowTurn(lesson.way));
    ScaleKeys(clip, "Arrow", t + 0.5f, t + 0.7f, Vec3{0.3f, 0.3f, 1}, Vec3::One(), Ease::OutBack);
    MoveKeys(clip, "Arrow", t + 0.5f, t + 0.9f, arrowAt, arrowAt + dir * 40, Ease::InOutSine);
    MoveKeys(clip, "Arrow", t + 0.9f, t + 1.15f, arrowAt + dir * 40, arrowAt + dir * 220, Ease::OutQuad);
    clip.Active("Arrow", t + 1.2f, false);

    clip.Sprite("Character", t + 1.1f, engine::Assets::Id(lesson.pose));
    clip.Sprite("Character", t + 1.85f, engine::Assets::Id(kIdle));
    // A little hop of joy with the reaction.
    MoveKeys(clip, "Character", t + 1.1f, t + 1.3f, kCharacterAt, kCharacterAt + Vec3{0, 36, 0},
             Ease::OutQuad);
    MoveKeys(clip, "Character", t + 1.3f, t + 1.5f, kCharacterAt + Vec3{0, 36, 0}, kCharacterAt,
             Ease::InQuad);
}

std::shared_ptr<const engine::AnimationClip> OpeningClip() {
    engine::ClipBuilder clip("Opening", kOpeningLength);
    for (const char* hidden :
         {"Drop/Drink", "Drop/Banana", "Drop/Bag", "Hand", "Ripple", "Arrow", "Card/Side"})
        clip.Active(hidden, 0, false);
    for (const Lesson& lesson : kLessons) clip.Position(lesson.object, 0, kAbove - kDropAt);
    clip.Sprite("Character", 0, engine::Assets::Id(kIdle)).Position("Character", 0, kCharacterAt);
    clip.Color("Fade", 0, Color::Black(1)).Color("Fade", kIntro, Color::Black(0));
    ScaleKeys(clip, "Card", 0.2f, 0.6f, Vec3{0, 0, 1}, Vec3::One(), Ease::OutBack);

    for (int round = 0; round < kRounds; ++round) {
        const float start = kIntro + static_cast<float>(round * kLessons.size()) * kLessonSeconds;
        if (round > 0) clip.Event(start, "ReturnEvent");
        for (std::size_t i = 0; i < kLessons.size(); ++i)
            KeyLesson(clip, kLessons[i], start + static_cast<float>(i) * kLessonSeconds);
        // The caption follows the lesson: up for the drink, sideways for the garbage.
        clip.Active("Card/Up", start, true).Active("Card/Side", start, false);
        clip.Active("Card/Up", start + kLessonSeconds, false)
            .Active("Card/Side", start + kLessonSeconds, true);
    }

    // The last round's drink goes up with a jolt that knocks the shelves' bottles over.
    const float knock = kIntro + static_cast<float>((kRounds - 1) * kLessons.size()) * kLessonSeconds + 1.2f;
    clip.Event(knock, "VelocityEvent").Event(knock, "TorqueEvent");

    clip.Event(kOutro, "Tutorial_Exit");
    clip.Color("Fade", kOutro, Color::Black(0)).Color("Fade", kOutro + 0.8f, Color::Black(1));
    // Before the boot routine hides the opening at 20 s, in the same frame.
    clip.Event(kOpeningLength - 0.1f, "OnComplete_Opening");
    return clip.Build();
}
}  // namespace

engine::Transform& MakeOpening(engine::World& world, engine::Transform& canvas) {
    engine::GameObject& opening = kit::MakeObject(world, "Opening", &canvas);
    engine::Transform& root = opening.transform();
    kit::MakeImage(world, "Room", root, "sprites/game/background.svg", kScreenSize);
    kit::MakeImage(world, "Character", root, kIdle, kCharacterSize, kCharacterAt);
    kit::MakeImage(world, "Table", root, "sprites/game/table.svg", kTableSize, kTableAt);
    MakePlayground(world, opening);
    // What drops is drawn only below the caption's foot, so it comes out from behind it.
    engine::GameObject& drop = kit::MakeObject(world, "Drop", &root, kDropAt);
    drop.AddComponent<engine::Mask>().size = {kScreenSize.x, kDropTop + kScreenSize.y / 2};
    engine::Transform& space = drop.transform();
    kit::MakeImage(world, "Drink", space, "sprites/game/drink.svg", {314, 410}, kAbove - kDropAt);
    kit::MakeImage(world, "Banana", space, "sprites/game/garbage_banana.svg", {370, 370}, kAbove - kDropAt);
    kit::MakeImage(world, "Bag", space, "sprites/game/garbage_bag.svg", {370, 370}, kAbove - kDropAt);
    kit::MakeImage(world, "Arrow", root, "sprites/ui/swipe_arrow.svg", {256, 160}, kRest);
    kit::MakeImage(world, "Ripple", root, "sprites/ui/marker.svg", {220, 220}, kRest);
    kit::MakeImage(world, "Hand", root, "sprites/ui/hand_pointer.svg", {200, 260}, kRest - kFingertip);

    // The frame is the card's own picture: the opening keeps its count of objects.
    engine::Transform& card =
        kit::MakePanel(world, "Card", root, "sprites/ui/caption.svg", kCardSize, kCardAt).transform();
    kit::LabelStyle caption;
    caption.fontSize = 64;
    caption.box = {940, 220};
    caption.color = palette::kInk;
    kit::MakeText(world, "Up", card, TextId::TutorialSwipeUp, {0, 10, 0}, caption);
    kit::MakeText(world, "Side", card, TextId::TutorialSwipeSide, {0, 10, 0}, caption);
    kit::LabelStyle title;
    title.fontSize = 100;
    title.box = {900, 150};
    title.outline = 0.09f;
    kit::MakeText(world, "Title", card, TextId::HowToPlay, {0, 230, 0}, title);

    kit::MakeImage(world, "Fade", root, nullptr, kScreenSize, {}, Color::Black(1));

    opening.AddComponent<engine::Animator>().controller =
        engine::ControllerBuilder().State("Opening", OpeningClip()).Build();
    opening.AddComponent<AnimEvent>();
    opening.SetActive(false);
    return root;
}

}  // namespace scenes::boot
