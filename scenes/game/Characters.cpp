#include "scenes/game/Characters.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/platform/Assets.h"
#include "engine/render/Mask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/components/ClockRunOut.h"
#include "game/components/DissolveIn.h"
#include "game/components/LockedLook.h"
#include "game/components/SetDissloveValue.h"
#include "game/play/PlayerCell.h"
#include "scenes/SceneKit.h"
#include "scenes/game/WorldLayout.h"

namespace scenes::game {

namespace {
using engine::ClipBuilder;
using engine::Color;
using engine::Vec3;

// Rows are filled by position, and the paths share one type, so two swapped sprites would still
// compile and simply show the wrong pose. Rows stand in number order because the scene names its
// players by counting through Looks(): the first row becomes Player01.
constexpr std::array kLooks{
    CharacterLook{1, "sprites/game/char1_idle.svg", "sprites/game/char1_drink.svg",
                  "sprites/game/char1_toss_left.svg", "sprites/game/char1_toss_right.svg",
                  "sprites/game/char1_fail_drink.svg", "sprites/game/char1_fail_garbage.svg",
                  "sprites/game/char1_fail_time.svg", "sprites/game/char1_locked.svg"},
    CharacterLook{2, "sprites/game/char2_idle.svg", "sprites/game/char2_drink.svg",
                  "sprites/game/char2_toss_left.svg", "sprites/game/char2_toss_right.svg",
                  "sprites/game/char2_fail_drink.svg", "sprites/game/char2_fail_garbage.svg",
                  "sprites/game/char2_fail_time.svg", "sprites/game/char2_locked.svg"},
    CharacterLook{3, "sprites/game/char3_idle.svg", "sprites/game/char3_drink.svg",
                  "sprites/game/char3_toss_left.svg", "sprites/game/char3_toss_right.svg",
                  "sprites/game/char3_fail_drink.svg", "sprites/game/char3_fail_garbage.svg",
                  "sprites/game/char3_fail_time.svg", "sprites/game/char3_locked.svg"},
};

// The reaction-time icon's faces, from all the time left to none.
constexpr std::array kTimerFaces{
    "sprites/game/timer_icon_0.svg", "sprites/game/timer_icon_1.svg", "sprites/game/timer_icon_2.svg",
    "sprites/game/timer_icon_3.svg", "sprites/game/timer_icon_4.svg", "sprites/game/timer_icon_5.svg",
    "sprites/game/timer_icon_6.svg", "sprites/game/timer_icon_7.svg",
};

constexpr float kPi = 3.14159265f;
constexpr Color kWhite = Color::White();

// A body offset from where it rests.
constexpr Vec3 At(float x, float y, float z) {
    // Position keys replace the body's local position rather than add to it, so a movement has to
    // include the resting place.
    return layout::kBodyRest + Vec3{x, y, z};
}

// The body at rest at time t.
void Rest(ClipBuilder& clip, float t) {
    // Called at time 0 by Clip, and again at the end by the success clips, which must hand the
    // body back to Standby without a visible jump.
    clip.Position(kBody, t, layout::kBodyRest);
    clip.Rotation(kBody, t, 0);
    clip.Scale(kBody, t, Vec3::One());
    clip.Color(kBody, t, kWhite);
}

// Every clip starts by keying every property of the body, so that nothing a reaction
// leaves behind (a lean, a tint) carries into the next state.
ClipBuilder Clip(const char* name, float length, const char* sprite, bool loop = false) {
    // The sprite key at 0 swaps in the pose's art at once; callers then add their own movement
    // keys to the returned builder.
    ClipBuilder clip(name, length, loop);
    clip.Sprite(kBody, 0, engine::Assets::Id(sprite));
    Rest(clip, 0);
    return clip;
}

// A breathing bob: up and a little taller, and back, sampled along a sine.
std::shared_ptr<const engine::AnimationClip> Standby(const CharacterLook& look) {
    constexpr float kLength = 2.4f;
    constexpr int kSteps = 12;
    ClipBuilder clip = Clip("Standby", kLength, look.idle, true);
    // Starts at 1 because Clip has already keyed time 0. Step 6 falls at 1.2 with breath 1, which
    // lifts the body 0.05 and stretches it to 1.016; step 12 falls at 2.4 with breath back at 0,
    // so the loop closes on the pose it began with.
    for (int i = 1; i <= kSteps; ++i) {
        const float t = kLength * static_cast<float>(i) / kSteps;
        const float breath = 0.5f - 0.5f * std::cos(2 * kPi * static_cast<float>(i) / kSteps);
        clip.Position(kBody, t, At(0, 0.05f * breath, 0));
        clip.Scale(kBody, t, {1 + 0.008f * breath, 1 + 0.016f * breath, 1});
    }
    return clip.Build();
}

// Lifts the cup and takes three gulps, head tipped back.
std::shared_ptr<const engine::AnimationClip> SuccDrink(const CharacterLook& look) {
    constexpr float kLength = 0.9f;
    ClipBuilder clip = Clip("Succ_Drink", kLength, look.drink);
    // The pose holds the glass from the start: the swiped one goes into the hand.
    clip.Event(0, "TakeDrink");
    clip.Position(kBody, 0.12f, At(0, 0.1f, 0)).Position(kBody, 0.75f, At(0, 0.08f, 0));
    clip.Rotation(kBody, 0.15f, -3).Rotation(kBody, 0.7f, -3);
    for (float t : {0.25f, 0.45f, 0.65f})
        clip.Scale(kBody, t, {1.025f, 0.975f, 1}).Scale(kBody, t + 0.1f, {1, 1.02f, 1});
    Rest(clip, kLength);
    clip.Event(kLength, "OnComplete", "Succ_Drink");
    return clip.Build();
}

// A quick throw that way: a lean into the swing, a little hop, and back.
std::shared_ptr<const engine::AnimationClip> SuccToss(const CharacterLook& look, bool left) {
    constexpr float kLength = 0.8f;
    // One set of keys serves both directions by mirroring. For a left toss side is -1, so the body
    // shifts to x -0.2 and turns by +4; a right toss shifts to +0.2 and turns by -4.
    const float side = left ? -1.0f : 1.0f;
    // Used as both the clip's name and the event's payload, and it must stay equal to the state
    // and trigger name registered in CharacterController.
    const char* name = left ? "Succ_Garbage_Left" : "Succ_Garbage_Right";
    ClipBuilder clip = Clip(name, kLength, left ? look.tossLeft : look.tossRight);
    clip.Position(kBody, 0.1f, At(0.2f * side, 0.06f, 0)).Position(kBody, 0.45f, At(0.1f * side, 0, 0));
    clip.Rotation(kBody, 0.1f, -4 * side).Rotation(kBody, 0.45f, -2 * side);
    clip.Scale(kBody, 0.1f, {1.04f, 0.97f, 1}).Scale(kBody, 0.3f, Vec3::One());
    Rest(clip, kLength);
    clip.Event(kLength, "OnComplete", name);
    return clip.Build();
}

// A drink thrown away: a jolt of shock, then sobs that shake the shoulders.
std::shared_ptr<const engine::AnimationClip> FailDrink(const CharacterLook& look) {
    constexpr float kLength = 1.0f;
    ClipBuilder clip = Clip("Fail_Drink", kLength, look.failDrink);
    clip.Position(kBody, 0.08f, At(0, 0.16f, 0)).Scale(kBody, 0.08f, {0.96f, 1.05f, 1});
    clip.Position(kBody, 0.22f, At(0, 0, 0)).Scale(kBody, 0.22f, Vec3::One());
    // Four sobs, each a dip and a rise 0.085 later. The dips fall at 0.3, 0.47, 0.64 and 0.81, and
    // the last rise at 0.895, which leaves room before the final key at 1.0; a fifth sob would dip
    // at 0.98 and rise past the clip's end.
    for (int i = 0; i < 4; ++i) {
        const float t = 0.3f + 0.17f * static_cast<float>(i);
        clip.Position(kBody, t, At(0, -0.05f, 0)).Scale(kBody, t, {1.025f, 0.97f, 1});
        clip.Position(kBody, t + 0.085f, At(0, 0.02f, 0)).Scale(kBody, t + 0.085f, {0.99f, 1.015f, 1});
    }
    // Ends slightly sunk instead of at rest, because a failure holds its last pose.
    clip.Position(kBody, kLength, At(0, -0.04f, 0)).Scale(kBody, kLength, {1.02f, 0.98f, 1});
    // The three failures share one payload, so a listener learns that the reaction is over but not
    // which mistake it was.
    clip.Event(kLength, "OnComplete", "EndAnim");
    return clip.Build();
}

// Garbage drunk: the character slumps down, squashed, and wobbles, queasy.
std::shared_ptr<const engine::AnimationClip> FailGarbage(const CharacterLook& look) {
    constexpr float kLength = 1.0f;
    ClipBuilder clip = Clip("Fail_Garbage", kLength, look.failGarbage);
    // Falls to -0.42, rebounds to -0.3 and settles by way of -0.38 at -0.36, so the slump lands
    // with some weight.
    clip.Position(kBody, 0.35f, At(0, -0.42f, 0)).Position(kBody, 0.5f, At(0, -0.3f, 0));
    clip.Position(kBody, 0.65f, At(0, -0.38f, 0)).Position(kBody, kLength, At(0, -0.36f, 0));
    clip.Scale(kBody, 0.35f, {1.06f, 0.92f, 1}).Scale(kBody, 0.5f, {0.98f, 1.0f, 1});
    clip.Scale(kBody, kLength, {1.03f, 0.95f, 1});
    // The swings shrink from -5 to 4 to -2 and die out at 0, so the held pose is upright though
    // still squashed.
    clip.Rotation(kBody, 0.3f, -5)
        .Rotation(kBody, 0.55f, 4)
        .Rotation(kBody, 0.8f, -2)
        .Rotation(kBody, kLength, 0);
    clip.Event(kLength, "OnComplete", "EndAnim");
    return clip.Build();
}

// Too slow: the clock rings and the character trembles, sweating, sinking a little.
std::shared_ptr<const engine::AnimationClip> FailTimeClose(const CharacterLook& look) {
    constexpr float kLength = 1.0f;
    constexpr int kShivers = 18;
    ClipBuilder clip = Clip("Fail_TimeClose", kLength, look.failTime);
    // Odd steps push the body right and even ones left. Dividing the time by 19 puts the last of
    // the 18 shivers at about 0.947, short of the clip's end, so the closing key has a moment of
    // its own.
    for (int i = 1; i <= kShivers; ++i) {
        const float t = kLength * static_cast<float>(i) / (kShivers + 1);
        // Grows evenly to -0.1 at the last shiver, the same depth as the closing key, so the end
        // recentres the body without moving it up or down.
        const float sink = -0.1f * static_cast<float>(i) / kShivers;
        clip.Position(kBody, t, At((i % 2 ? 0.035f : -0.035f), sink, 0));
    }
    clip.Position(kBody, kLength, At(0, -0.1f, 0));
    clip.Scale(kBody, 0.15f, {0.97f, 1.03f, 1}).Scale(kBody, kLength, {0.98f, 1.01f, 1});
    clip.Event(kLength, "OnComplete", "EndAnim");
    return clip.Build();
}

// Greyed with a lock badge beside the head while still to be paid for; at the last coin the
// badge flies off in a burst of stars and the figure bounces.
void AddLockedLook(engine::GameObject& body, const CharacterLook& look, engine::Transform& figure) {
    auto& stars = body.AddComponent<engine::ParticleSystem>();
    stars.sprite = engine::Assets::Id("sprites/ui/particle_star.svg");
    // With no steady rate and no looping, the stars are left to the burst that LockedLook is
    // handed below.
    stars.rate = 0;
    stars.loop = false;
    stars.lifetime = 0.8f;
    stars.speedRange = {4.0f, 8.0f};
    stars.spread = 360;
    stars.gravity = {0, -7};
    stars.startSize = 0.6f;
    stars.endSize = 0.2f;
    stars.spin = 300;
    stars.endColor = {1, 1, 1, 0};
    stars.maxParticles = 32;
    stars.sortingOrder = layout::kOrderTimer;
    // Adding the character's number gives each figure its own seed, so their bursts do not scatter
    // alike.
    stars.seed = 0x10c7 + static_cast<std::uint64_t>(look.number);
    auto& lockedLook = body.AddComponent<LockedLook>();
    lockedLook.character = look.number;
    lockedLook.lockedSprite = engine::Assets::Id(look.locked);
    lockedLook.badge = engine::Assets::Id("sprites/ui/lock_badge.svg");
    lockedLook.badgeSize = {1.05f, 1.05f};
    // CharacterPoint gives a place in the figure's space, as the timer icon uses it, while the
    // badge is placed relative to the body. Subtracting the body's rest position converts one to
    // the other.
    lockedLook.badgeAt = layout::CharacterPoint(700, 250) - layout::kBodyRest;
    lockedLook.sortingOrder = layout::kOrderCharacter;
    lockedLook.burst = stars;
    // The bounce acts on the figure, not the body, whose position and scale are keyed by the
    // animation clips.
    lockedLook.bounce = figure;
}
}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run and callers
// need not copy the rows.
std::span<const CharacterLook> Looks() {
    return kLooks;
}

// Builds a new set of clips on each call, since the sprites differ from one character to the next
// while the timing and the state names are shared.
std::shared_ptr<const engine::AnimatorController> CharacterController(const CharacterLook& look) {
    engine::ControllerBuilder builder;
    builder.State("Standby", Standby(look))
        .State("Succ_Drink", SuccDrink(look))
        .State("Succ_Garbage_Left", SuccToss(look, true))
        .State("Succ_Garbage_Right", SuccToss(look, false))
        .State("Fail_Drink", FailDrink(look))
        .State("Fail_Garbage", FailGarbage(look))
        .State("Fail_TimeClose", FailTimeClose(look))
        .Default("Standby");
    // Each trigger state's name is its trigger's name, reachable from anywhere.
    for (const char* state : {"Standby", "Succ_Drink", "Succ_Garbage_Left", "Succ_Garbage_Right",
                              "Fail_Drink", "Fail_Garbage", "Fail_TimeClose"})
        builder.Transition("", state, state);
    // Only the successes get a way back of their own. The failures are left out on purpose of
    // holding their last pose, and leave it through the triggers above.
    for (const char* success : {"Succ_Drink", "Succ_Garbage_Left", "Succ_Garbage_Right"})
        builder.Transition(success, "", "Standby");
    return builder.Build();
}

PlayerCell& MakeCharacter(engine::World& world, std::string name, const CharacterLook& look,
                          engine::Transform* parent) {
    engine::GameObject& root =
        kit::MakeObject(world, std::move(name), parent, {0, layout::kCharacterRootY, 0});
    engine::GameObject& figure = kit::MakeObject(world, kFigure, &root.transform());
    figure.AddComponent<engine::Mask>().size = layout::kCharacterClip;
    engine::GameObject& body =
        kit::MakeSprite(world, "Body", &figure.transform(), look.idle, layout::kCharacterSize,
                        layout::kBodyRest, layout::kOrderCharacter)
            .gameObject();
    // Picked in the menu, the character dissolves into view.
    body.AddComponent<SetDissloveValue>();
    body.AddComponent<DissolveIn>();
    AddLockedLook(body, look, figure.transform());
    // Beside the head, clear of the hair and antennae of every character.
    engine::SpriteRenderer& icon =
        kit::MakeSprite(world, "TimeCloseIcon", &figure.transform(), kTimerFaces[0], {1.15f, 1.15f},
                        layout::CharacterPoint(780, 150), layout::kOrderTimer);
    auto& clock = icon.gameObject().AddComponent<ClockRunOut>();
    for (const char* face : kTimerFaces) clock.frames.push_back(engine::Assets::Id(face));

    auto& animator = root.AddComponent<engine::Animator>();
    animator.controller = CharacterController(look);
    auto& cell = root.AddComponent<PlayerCell>();
    cell.animator = animator;
    cell.timeCloseIcon = icon.transform();
    return cell;
}

}  // namespace scenes::game
