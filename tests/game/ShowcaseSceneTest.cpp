/*
 * Loads the showcase scene into a headless engine, looks its objects up by name and runs frames
 * until the sprites are partway through their animation. Pointer input is then queued on the
 * backend, so the click travels through the frame loop before the particles are counted. The draw
 * commands of the last frame are searched at the end.
 */
#include <gtest/gtest.h>

#include "engine/object/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/showcase/ShowcaseScene.h"
#include "support/HeadlessWorld.h"

using testing_support::HeadlessWorld;

// The engine's own showcase: an eased sprite that moves, a click burst, a sprite that dissolves.
TEST(ShowcaseScene, MovesBurstsAndDissolvesOnRealFrames) {
    HeadlessWorld w;
    w.engine->scenes().Register("Showcase", scenes::ShowcaseScene());
    ASSERT_TRUE(w.engine->scenes().LoadNow("Showcase"));
    engine::GameObject* drink = w.world().Find("Eased Drink");
    engine::GameObject* can = w.world().Find("Dissolving Can");
    auto* burst = w.world().Find("Coin Burst")->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(drink && can && burst);
    const float startX = drink->transform().localPosition.x;

    w.Seconds(0.8);
    EXPECT_GT(drink->transform().localPosition.x, startX + 0.5f);
    // After 48 frames the dissolve must be under way: bounds on both sides reject an amount that
    // never moved and one already finished.
    const float dissolve = can->GetComponent<engine::SpriteRenderer>()->material.GetFloat("_DissloveAmount");
    EXPECT_GT(dissolve, 0.1f);
    EXPECT_LT(dissolve, 0.9f);

    w.backend->QueuePointer({engine::PointerInput::Kind::Down, {200, 500}});
    w.backend->QueuePointer({engine::PointerInput::Kind::Up, {200, 500}});
    w.Frames(2);
    EXPECT_GT(burst->particleCount(), 10);
    bool drewTheLabels = false;
    // Each frame has its own command list, so this sees what the last frame drew; the text pointer
    // is tested before it is read.
    for (const auto& c : w.engine->render().frame().commands)
        drewTheLabels |= c.kind == engine::DrawCommand::Kind::Text && c.text && *c.text == "Sip or Toss";
    EXPECT_TRUE(drewTheLabels);
}
