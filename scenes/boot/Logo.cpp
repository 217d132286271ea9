#include "engine/anim/Animator.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "game/core/AnimEvent.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BootParts.h"

namespace scenes::boot {

namespace {
using engine::Ease;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kScreen{engine::RenderSystem::kCanvasWidth, engine::RenderSystem::kCanvasHeight};
constexpr Vec3 kEmblemAt{0, 230, 0};
constexpr Vec3 kWordmarkAt{0, -360, 0};
// The last moment of the logo's motion; the boot routine moves on 4 s after it was shown.
constexpr float kSettled = 3.8f;
// Hidden once the loader's cover (0.25 s from the 4 s mark) is black on a later start, before
// the menu comes in behind it; on a first start the opening is over it by then.
constexpr float kLength = 4.25f;

struct Sparkle {
    const char* name;
    Vec3 at;
    float size;
    float start;  // each twinkles twice, 1.2 s apart
};
constexpr Sparkle kSparkles[] = {
    {"Sparkle1", {-430, 520, 0}, 110, 1.0f},
    {"Sparkle2", {440, 470, 0}, 90, 1.4f},
    {"Sparkle3", {20, 600, 0}, 70, 1.8f},
};

std::shared_ptr<const engine::AnimationClip> LogoClip() {
    engine::ClipBuilder clip("Logo", kLength);
    clip.Active("Content", 0, true).Active("Content", kLength, false);

    // The sun behind grows and turns slowly the whole time.
    ScaleKeys(clip, "Content/Burst", 0, 0.6f, Vec3{0.2f, 0.2f, 1}, Vec3::One(), Ease::OutBack);
    clip.Rotation("Content/Burst", 0, 0).Rotation("Content/Burst", kLength, 45);

    // The cup and the bin pop in, then rock gently.
    ScaleKeys(clip, "Content/Emblem", 0, 0.55f, Vec3{0, 0, 1}, Vec3::One(), Ease::OutBack);
    clip.Rotation("Content/Emblem", 0, 0)
        .Rotation("Content/Emblem", 1.3f, -3)
        .Rotation("Content/Emblem", 2.3f, 3)
        .Rotation("Content/Emblem", 3.3f, -2)
        .Rotation("Content/Emblem", kSettled, 0);
    MoveKeys(clip, "Content/Emblem", 0.55f, 1.8f, kEmblemAt, kEmblemAt + Vec3{0, 24, 0}, Ease::InOutSine);
    MoveKeys(clip, "Content/Emblem", 1.8f, kSettled, kEmblemAt + Vec3{0, 24, 0}, kEmblemAt, Ease::InOutSine);

    // The name drops in under them and lands with a squash.
    clip.Scale("Content/Wordmark", 0, Vec3{0, 0, 1}).Scale("Content/Wordmark", 0.6f, Vec3{0, 0, 1});
    MoveKeys(clip, "Content/Wordmark", 0.6f, 1.0f, kWordmarkAt + Vec3{0, 420, 0}, kWordmarkAt, Ease::InQuad);
    ScaleKeys(clip, "Content/Wordmark", 0.6f, 0.75f, Vec3{0.3f, 0.3f, 1}, Vec3::One(), Ease::OutQuad);
    clip.Scale("Content/Wordmark", 1.0f, Vec3::One())
        .Scale("Content/Wordmark", 1.08f, Vec3{1.15f, 0.82f, 1})
        .Scale("Content/Wordmark", 1.25f, Vec3{0.96f, 1.06f, 1})
        .Scale("Content/Wordmark", 1.4f, Vec3::One());

    for (const Sparkle& s : kSparkles) {
        const std::string path = std::string("Content/") + s.name;
        clip.Scale(path, 0, Vec3{0, 0, 1});
        for (float t : {s.start, s.start + 1.2f}) {
            clip.Scale(path, t, Vec3{0, 0, 1})
                .Scale(path, t + 0.25f, Vec3::One())
                .Scale(path, t + 0.5f, Vec3{0, 0, 1});
            clip.Rotation(path, t, 0).Rotation(path, t + 0.5f, 90);
        }
    }
    clip.Event(kSettled, "OnComplete_Logo");
    return clip.Build();
}
}  // namespace

engine::Transform& MakeLogo(engine::World& world, engine::Transform& canvas) {
    engine::GameObject& logo = kit::MakeObject(world, "Logo", &canvas);
    engine::Transform& content = kit::MakeObject(world, "Content", &logo.transform()).transform();
    kit::MakeImage(world, "Backdrop", content, nullptr, kScreen, {}, palette::kCream);
    kit::MakeImage(world, "Burst", content, "sprites/ui/burst.svg", {1700, 1700}, kEmblemAt);
    kit::MakeImage(world, "Emblem", content, "sprites/ui/logo.svg", {1040, 624}, kEmblemAt);
    for (const Sparkle& s : kSparkles)
        kit::MakeImage(world, s.name, content, "sprites/ui/particle_star.svg", {s.size, s.size}, s.at);

    kit::LabelStyle name;
    name.fontSize = 190;
    name.box = {1200, 300};
    name.outline = 0.09f;
    // The game's name is the same in every language.
    kit::MakeLabel(world, "Wordmark", content,
                   "<color=#ff6b6b>Sip</color> <size=62%><color=#ffd166>or</color></size> "
                   "<color=#06d6a0>Toss</color>",
                   kWordmarkAt, name);

    logo.AddComponent<engine::Animator>().controller =
        engine::ControllerBuilder().State("Logo", LogoClip()).Build();
    logo.AddComponent<AnimEvent>();
    logo.SetActive(false);
    return logo.transform();
}

}  // namespace scenes::boot
