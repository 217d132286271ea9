// Headless frame cost of the engine itself: 200 objects, each with a sprite and a running
// tween, and the heap allocations of a steady-state frame (the target is none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessWorld.h"

namespace {

void Populate(engine::World& world, int count) {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize = 6;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& go = world.CreateObject("sprite");
        // Rows of 20, filled from the bottom: sprite 45 is in column 5 of row 2, at x -1.25, y -3.
        // The row relies on integer division before the cast.
        go.transform().localPosition = {static_cast<float>(i % 20) * 0.25f - 2.5f,
                                        static_cast<float>(i / 20) - 5, 0};
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = engine::Assets::Id("sprites/game/drink.svg");
        sprite.size = {0.5f, 0.6f};
        // With 200 sprites the last argument runs from 1.0 to 2.99, so the tweens do not move in
        // step.
        engine::Tweens::LocalMove(go.transform(), go.transform().localPosition + engine::Vec3{0, 1, 0},
                                  1.0f + 0.01f * i)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
}

// The library may call this several times while it settles on an iteration count; each call builds
// and warms up its own world outside the timed loop.
void BM_HeadlessFrame200Tweens(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    testing_support::HeadlessWorld w;
    w.engine->trace.SetRecording(false);
    Populate(w.world(), 200);
    w.Frames(10);
    for (auto _ : state) w.engine->Frame();
    // The rate flag divides the count by the measured time: 500 frames in 0.25 s show as 2000.
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame200Tweens)->Unit(benchmark::kMicrosecond);

void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    testing_support::HeadlessWorld w;
    w.engine->trace.SetRecording(false);
    Populate(w.world(), 200);
    w.Frames(30);
    std::uint64_t frames = 0;
    // Read only after the scene is built and 30 frames have run, so that start-up allocations stay
    // out of the difference. The counter covers the whole process, not just the engine.
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state) {
        w.engine->Frame();
        ++frames;
    }
    // An average over the loop: one burst of 40 allocations in 1000 frames shows as 0.04, so even
    // a small value above zero means some frame allocated.
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
