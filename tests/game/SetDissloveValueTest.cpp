// The dissolve driver writes its field into its own object's material on every frame, and the
// dissolve-in drives that field each time its object is shown.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/components/DissolveIn.h"
#include "game/components/SetDissloveValue.h"
#include "support/HeadlessWorld.h"

namespace {
float Dissolve(const engine::SpriteRenderer& r) {
    return r.material.GetFloat(engine::Material::kDissolve);
}
}  // namespace

TEST(SetDissloveValue, FollowsItsFieldEveryFrameAndWinsOverOtherWriters) {
    testing_support::HeadlessWorld w;
    engine::GameObject& go = w.world().CreateObject("Reveal");
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    auto& dissolve = go.AddComponent<SetDissloveValue>();
    dissolve.disslovaAmount = 0.8f;
    w.Frames(1);
    EXPECT_FLOAT_EQ(Dissolve(renderer), 0.8f);

    // A write from elsewhere lasts only until the driver's next frame, which puts the field's 0.8
    // back over the 0.1.
    renderer.material.SetFloat(engine::Material::kDissolve, 0.1f);
    w.Frames(1);
    EXPECT_FLOAT_EQ(Dissolve(renderer), 0.8f);

    // Driven the way a scene animates it: the material lags its field by at most a frame.
    engine::Tweens::Float(dissolve, 1, 0, 0.5f, [&dissolve](float v) { dissolve.disslovaAmount = v; });
    w.Frames(1);
    // The tween starts at 1, so 1 bounds the first sample. Equal neighbours are allowed, but a
    // rise is not.
    float previous = 1;
    for (int i = 0; i < 30; ++i) {
        w.Frames(1);
        EXPECT_LE(Dissolve(renderer), previous);
        previous = Dissolve(renderer);
    }
    // Half a second is 30 frames at 60 a second. This is the 32nd frame since the tween was made,
    // which covers the material's lag before an exact 0 is expected.
    w.Frames(1);
    EXPECT_FLOAT_EQ(Dissolve(renderer), 0);

    // A disabled driver stops writing, so the new 0.5 stays in the field and the material keeps
    // the last value it was given, 0.
    dissolve.SetEnabled(false);
    dissolve.disslovaAmount = 0.5f;
    w.Frames(2);
    EXPECT_FLOAT_EQ(Dissolve(renderer), 0);
}

TEST(SetDissloveValue, ACopyDissolvesItsOwnPictureAndNotTheTemplates) {
    testing_support::HeadlessWorld w;
    engine::GameObject& original = w.world().CreateObject("Ghost");
    auto& originalRenderer = original.AddComponent<engine::SpriteRenderer>();
    original.AddComponent<SetDissloveValue>().disslovaAmount = 0.25f;
    w.Frames(1);

    // The original has already been drawn with 0.25 when it is copied. If both objects shared one
    // material, the later writer would set the value for both, and the two expectations below
    // could not hold together.
    engine::GameObject& copy = w.world().Instantiate(original);
    copy.GetComponent<SetDissloveValue>()->disslovaAmount = 0.75f;
    w.Frames(1);
    EXPECT_FLOAT_EQ(Dissolve(originalRenderer), 0.25f);
    EXPECT_FLOAT_EQ(Dissolve(*copy.GetComponent<engine::SpriteRenderer>()), 0.75f);
}

// The same driver has to find an Image where there is no SpriteRenderer. The helper above takes
// only a SpriteRenderer, so the material is read directly here.
TEST(SetDissloveValue, DissolvesAUiImageToo) {
    testing_support::HeadlessWorld w;
    engine::GameObject& canvas = w.world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& logo = w.world().CreateObject("Logo", &canvas.transform());
    auto& image = logo.AddComponent<engine::Image>();
    logo.AddComponent<SetDissloveValue>().disslovaAmount = 0.6f;
    w.Frames(1);
    EXPECT_FLOAT_EQ(image.material.GetFloat(engine::Material::kDissolve), 0.6f);
}

TEST(DissolveIn, EachShowingDissolvesThePictureInOverItsDuration) {
    testing_support::HeadlessWorld w;
    w.Frames(1);
    engine::GameObject& go = w.world().CreateObject("Character");
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    go.AddComponent<SetDissloveValue>();
    go.AddComponent<DissolveIn>().duration = 0.5f;
    w.Frames(1);
    EXPECT_GT(Dissolve(renderer), 0.9f);  // all but gone at first
    // About halfway through the 30 frames. The wide bounds ask only that the dissolve is under
    // way, without fixing its easing.
    w.Frames(15);
    EXPECT_GT(Dissolve(renderer), 0.05f);
    EXPECT_LT(Dissolve(renderer), 0.95f);
    // 1 + 15 + 16 = 32 frames, just past the duration.
    w.Frames(16);
    EXPECT_FLOAT_EQ(Dissolve(renderer), 0);

    // No frame runs between hiding and showing, so the restart has to come from the activation
    // itself. The material stood at 0 before this, and must be back above 0.9 one frame later.
    go.SetActive(false);
    go.SetActive(true);
    w.Frames(1);
    EXPECT_GT(Dissolve(renderer), 0.9f) << "shown again, it dissolves in again";
    w.Frames(31);
    EXPECT_FLOAT_EQ(Dissolve(renderer), 0);
}
