/*
 * Builds a canvas of its own for the wait between scenes: a black image over the full screen,
 * clear at first, and a small looping picture in front of it. The clip finds the cup and the dots
 * by their names under the animation's object, so those names and the clip's paths must stay
 * equal. The caller gets references to both objects and hands them to the scene loader.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ControllerBuilder.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneKit.h"
#include "scenes/boot/BootParts.h"

namespace scenes::boot {

namespace {
using engine::Ease;
using engine::Vec3;

// Above every canvas of the game; the phone SDK's adverts still draw over it.
constexpr int kCoverOrder = 1000;
constexpr Vec3 kAnimationAt{420, -1150, 0};
constexpr float kLoop = 0.9f;
constexpr const char* kDots[] = {"Dot1", "Dot2", "Dot3"};

// The cup rocks and three dots beside it swell one after another.
std::shared_ptr<const engine::AnimationClip> LoadingClip() {
    engine::ClipBuilder clip("Loading", kLoop, true);
    // Ends on the angle it began with, so that the repeat shows no jump; the dots do the same with
    // their size.
    clip.Rotation("Cup", 0, -12).Rotation("Cup", kLoop / 2, 12).Rotation("Cup", kLoop, -12);
    for (int i = 0; i < 3; ++i) {
        const std::string path = kDots[i];
        // Peaks at 0.15, 0.35 and 0.55 s. With 0.15 s down again the last dot is small at 0.7 s,
        // which leaves a short rest before the loop ends at 0.9 s.
        const float peak = 0.15f + 0.2f * static_cast<float>(i);
        clip.Scale(path, 0, Vec3{0.6f, 0.6f, 1});
        ScaleKeys(clip, path, peak - 0.15f, peak, Vec3{0.6f, 0.6f, 1}, Vec3{1.2f, 1.2f, 1}, Ease::OutQuad);
        ScaleKeys(clip, path, peak, peak + 0.15f, Vec3{1.2f, 1.2f, 1}, Vec3{0.6f, 0.6f, 1}, Ease::InQuad);
        clip.Scale(path, kLoop, Vec3{0.6f, 0.6f, 1});
    }
    return clip.Build();
}
}  // namespace

LoadingCover MakeLoadingCover(engine::World& world) {
    engine::GameObject& canvas = kit::MakeObject(world, "LoadingCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>().sortingOrder = kCoverOrder;
    // Takes every touch while it is up: nothing behind it is ready yet.
    engine::Image& cover =
        kit::MakeImage(world, "LoadingCover", canvas.transform(), nullptr,
                       {engine::RenderSystem::kCanvasWidth, engine::RenderSystem::kCanvasHeight}, {},
                       engine::Color::Black(0));
    cover.raycastTarget = true;

    // Made after the cover on the same canvas, so that it draws over the black.
    engine::GameObject& animation = kit::MakeObject(world, "LoadingAnim", &canvas.transform(), kAnimationAt);
    kit::MakeImage(world, "Cup", animation.transform(), "sprites/game/drink.svg", {130, 170}, {-170, 10, 0});
    for (int i = 0; i < 3; ++i)
        kit::MakeImage(world, kDots[i], animation.transform(), "sprites/ui/marker.svg", {56, 56},
                       {-70.0f + 70.0f * static_cast<float>(i), -40, 0}, palette::kSun);
    animation.AddComponent<engine::Animator>().controller =
        engine::ControllerBuilder().State("Loading", LoadingClip()).Build();
    return {cover.gameObject(), animation};
}

}  // namespace scenes::boot
