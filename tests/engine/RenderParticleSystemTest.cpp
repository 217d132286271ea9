/*
 * Exercises particle emission, ageing, drawing and randomness through the public fields of
 * ParticleSystem. A typical test creates a camera, adds a system whose continuous rate is zero,
 * starts it with Play or EmitAt, advances the headless clock, and compares particleCount() or the
 * sprite commands drawn with the star texture. Particles are held in the space of the system's
 * parent, so screen positions are checked against the parent's transform and the camera. Random
 * draws come from the engine's generator unless the system has a seed of its own, so the generator
 * is seeded before anything is emitted.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Random.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Doubles as the filter in Particles(): a sprite command with this texture is taken to be a
// particle.
const AssetId kStar = Assets::Id("sprites/ui/particle_star.svg");

// Returns copies, so the result stays usable after later frames rewrite the command list.
std::vector<DrawCommand> Particles(const RenderSystem& render) {
    std::vector<DrawCommand> drawn;
    for (const DrawCommand& c : render.frame().commands)
        if (c.kind == DrawCommand::Kind::Sprite && c.texture == kStar) drawn.push_back(c);
    return drawn;
}

Camera& AddParticleCamera(HeadlessWorld& w) {
    GameObject& go = w.world().CreateObject("camera");
    go.transform().localPosition = {0, 0, -10};
    return go.AddComponent<Camera>();
}

ParticleSystem& AddSystem(HeadlessWorld& w, Transform* parent = nullptr) {
    ParticleSystem& p = w.world().CreateObject("sparks", parent).AddComponent<ParticleSystem>();
    p.sprite = kStar;
    // Turns off continuous emission, so a test gets just the particles it asks for through burst,
    // EmitAt or a rate of its own.
    p.rate = 0;
    return p;
}

}  // namespace

TEST(ParticleSystem, ABurstMakesNParticlesThatDieAfterTheirLifetime) {
    for (const bool ui : {false, true}) {
        SCOPED_TRACE(ui ? "under a canvas" : "in the world");
        HeadlessWorld w;
        w.backend->SetWindowSize({414, 896});
        Camera& camera = AddParticleCamera(w);
        Transform* parent = nullptr;
        if (ui) {
            GameObject& canvas = w.world().CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            parent = &canvas.transform();
        }
        ParticleSystem& p = AddSystem(w, parent);
        p.burst = 12;
        p.lifetime = 0.5f;
        // Equal start and end sizes keep the drawn width constant, so it can be compared without
        // knowing the particle's age.
        p.startSize = p.endSize = 3;
        p.Play();
        EXPECT_TRUE(p.isPlaying());
        // The burst is emitted inside Play() itself, before a frame has run.
        EXPECT_EQ(p.particleCount(), 12);
        w.Frames(1);
        const auto drawn = Particles(w.engine->render());
        ASSERT_EQ(drawn.size(), 12u);
        const float unit = ui ? w.engine->render().canvasScale() : camera.pixelsPerUnit();
        EXPECT_NEAR(drawn[0].w, 3 * unit, 1e-3f) << "sizes are in the units of the space";

        // One frame plus 0.4 s is about 0.42 s, short of the 0.5 s lifetime; the next 0.2 s takes
        // the age to about 0.62 s, past it.
        w.Seconds(0.4);
        EXPECT_EQ(p.particleCount(), 12);
        w.Seconds(0.2);
        EXPECT_EQ(p.particleCount(), 0);
        EXPECT_TRUE(Particles(w.engine->render()).empty());
    }
}

TEST(ParticleSystem, RateEmitsWhilePlayingUpToItsRoom) {
    HeadlessWorld w;
    AddParticleCamera(w);
    ParticleSystem& p = AddSystem(w);
    p.rate = 30;
    p.lifetime = 3;
    // At 30 a second the room for 40 is used up after about 1.3 s, before the first particles die
    // at 3 s. The count therefore reads about 30 after one second and 40, not 60, after two.
    p.maxParticles = 40;
    w.Frames(1);
    p.Play();
    w.Seconds(1);
    EXPECT_NEAR(p.particleCount(), 30, 1);
    w.Seconds(1);
    EXPECT_EQ(p.particleCount(), 40) << "no more than maxParticles";
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    // Now 3.5 s after Play: particles born in the first half second are gone, later ones are still
    // alive. Two more seconds outlast the youngest.
    w.Seconds(1.5);
    EXPECT_GT(p.particleCount(), 0) << "live particles finish their lives";
    w.Seconds(2);
    EXPECT_EQ(p.particleCount(), 0);

    p.loop = false;
    p.lifetime = 1;
    p.Play();
    w.Seconds(1.2);
    EXPECT_FALSE(p.isPlaying()) << "a one-shot system stops emitting after one lifetime";
    // About 30 particles are emitted during the one-second run. By 1.2 s those born in the first
    // 0.2 s, about 6, have died, which leaves about 24.
    EXPECT_NEAR(p.particleCount(), 24, 2);
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(ParticleSystem, SeededRunsRepeat) {
    // Each run builds its own world and seeds it before the burst, so no earlier draws shift the
    // sequence. Values are compared exactly, without a tolerance.
    auto run = [](std::uint64_t seed) {
        HeadlessWorld w;
        w.engine->random.Seed(seed);
        AddParticleCamera(w);
        ParticleSystem& p = AddSystem(w);
        p.burst = 6;
        p.speedRange = {1, 3};
        p.spread = 120;
        p.spin = 90;
        p.gravity = {0, -4};
        p.Play();
        w.Frames(20);
        std::vector<float> values;
        for (const DrawCommand& c : Particles(w.engine->render()))
            values.insert(values.end(), {c.x, c.y, c.rotation});
        return values;
    };
    const auto first = run(42);
    // Six particles with x, y and rotation each; the size also proves that none died within the 20
    // frames.
    ASSERT_EQ(first.size(), 18u);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST(ParticleSystem, LiveParticlesStayInTheParentsSpace) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    Camera& camera = AddParticleCamera(w);
    GameObject& holder = w.world().CreateObject("holder");
    holder.transform().localPosition = {2, 0, 0};
    ParticleSystem& p = AddSystem(w, &holder.transform());
    p.transform().localPosition = {1, 1, 0};
    p.burst = 3;
    // With no speed the particles stay where they were emitted, so a change in position can come
    // only from a transform.
    p.speedRange = {0, 0};
    p.lifetime = 10;
    p.startColor = Color::Rgb(0xff0000);
    p.endColor = Color::Rgb(0x0000ff);
    p.startSize = 1;
    p.endSize = 0;
    p.Play();
    w.Frames(1);

    auto expectAt = [&](Vec3 world) {
        const Vec3 screen = camera.WorldToScreenPoint(world);
        for (const DrawCommand& c : Particles(w.engine->render())) {
            EXPECT_NEAR(c.x, screen.x, 1e-3f);
            // WorldToScreenPoint measures y up from the bottom of the 896 pixel window, while draw
            // commands measure it down from the top.
            EXPECT_NEAR(c.y, 896 - screen.y, 1e-3f);
        }
    };
    // Holder (2, 0) plus emitter (1, 1) gives world (3, 1).
    expectAt({3, 1, 0});
    p.transform().localPosition = {5, 5, 0};
    w.Frames(1);
    expectAt({3, 1, 0});  // the emitter moved, its particles did not
    holder.transform().localPosition = {3, 0, 0};
    w.Frames(1);
    expectAt({4, 1, 0});  // they move with the parent

    // Together with the three frames already run this brings the age to about 5 s of the 10 s
    // lifetime. Size from 1 to 0 and colour from red to blue should then both be half-way.
    w.Seconds(5 - 2.0 / 60);
    const auto drawn = Particles(w.engine->render());
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(drawn[0].w, 0.5f * camera.pixelsPerUnit(), 0.02f * camera.pixelsPerUnit())
        << "half-way in size";
    EXPECT_NEAR(drawn[0].color.r, 0.5f, 0.02f);
    EXPECT_NEAR(drawn[0].color.b, 0.5f, 0.02f);
}

// A system with a seed of its own repeats its own pattern and leaves the engine's draws
// exactly where they would be without it; one without a seed takes from them.
TEST(ParticleSystem, AnOwnSeedLeavesTheEnginesDrawsAlone) {
    auto run = [](std::uint64_t ownSeed, int bursts) {
        HeadlessWorld w;
        w.engine->random.Seed(7);
        AddParticleCamera(w);
        ParticleSystem& p = AddSystem(w);
        p.seed = ownSeed;
        p.spread = 180;
        p.speedRange = {1, 4};
        for (int i = 0; i < bursts; ++i) p.EmitAt({0, 0}, 5);
        std::vector<float> looks;
        w.Frames(3);
        for (const DrawCommand& c : Particles(w.engine->render())) looks.insert(looks.end(), {c.x, c.y});
        // The engine generator's next number shows whether anything was drawn from it: one extra
        // draw during the run would shift it.
        return std::pair{w.engine->random.Generator()(), looks};
    };
    // The baseline emits nothing. A seed of 0 means the system has none of its own, which is why
    // run(0, 3) below disturbs the engine's sequence.
    const auto untouched = run(0, 0).first;
    EXPECT_EQ(run(99, 3).first, untouched);
    EXPECT_NE(run(0, 3).first, untouched);
    EXPECT_EQ(run(99, 3).second, run(99, 3).second);
    EXPECT_NE(run(99, 3).second, run(98, 3).second);
}

// EmitAt bursts from the point given in the parent's space, whether or not the system
// plays, and does not start it.
TEST(ParticleSystem, EmitAtBurstsFromThePointGiven) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    Camera& camera = AddParticleCamera(w);
    GameObject& holder = w.world().CreateObject("holder");
    holder.transform().localPosition = {1, 0, 0};
    ParticleSystem& p = AddSystem(w, &holder.transform());
    // The emitter's own offset must play no part: the burst belongs at holder (1, 0) plus point
    // (0.5, 2), which is world (1.5, 2).
    p.transform().localPosition = {-2, -2, 0};
    p.speedRange = {0, 0};
    p.lifetime = 5;
    p.maxParticles = 4;
    // Asks for 6 with room for 4; the surplus is dropped.
    p.EmitAt({0.5f, 2}, 6);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 4) << "no more than its room";
    w.Frames(1);
    const Vec3 screen = camera.WorldToScreenPoint({1.5f, 2, 0});
    const auto drawn = Particles(w.engine->render());
    ASSERT_EQ(drawn.size(), 4u);
    for (const DrawCommand& c : drawn) {
        EXPECT_NEAR(c.x, screen.x, 1e-3f);
        EXPECT_NEAR(c.y, 896 - screen.y, 1e-3f);
    }
}
