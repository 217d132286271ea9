// What --debug costs a window frame: the same scene without the debug scene, with it hidden
// (target: nothing measurable) and with the console and the graph shown. Needs a display
// (under Xvfb: DISPLAY=:N); vsync is off so the frame's own cost is what is timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/sdl/SdlBackend.h"
#include "engine/Engine.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "scenes/Scenes.h"

namespace {

enum class Debug { Off, Hidden, Shown };

// The showcase scene in a real window, with the debug scene or without it.
void Frames(benchmark::State& state, Debug debug, int extraLines) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Assets::SetRoot(SIPTOSS_ASSETS_DIR);
    engine::SdlBackendOptions options;
    options.vsync = false;
    auto backend = std::make_unique<engine::SdlBackend>(options);
    if (!backend->IsOpen()) {
        state.SkipWithError("no window could open (is DISPLAY set?)");
        return;
    }
    {
        engine::Engine engine(*backend);
        scenes::RegisterAll(engine.scenes());
        if (debug != Debug::Off) engine.scenes().LoadNow(scenes::kDebugScene);
        engine.scenes().LoadNow("Showcase");
        backend->Overlay()->SetVisible(debug == Debug::Shown);
        for (int i = 0; i < extraLines; ++i) engine::Log::Debug("a line of the log, number {}", i);
        for (int i = 0; i < 60; ++i) engine.Frame();
        for (auto _ : state) engine.Frame();
        state.counters["frames_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
}

void BM_WindowFrameWithoutDebug(benchmark::State& state) {
    Frames(state, Debug::Off, 0);
}
void BM_WindowFrameDebugHidden(benchmark::State& state) {
    Frames(state, Debug::Hidden, 0);
}
void BM_WindowFrameDebugShown(benchmark::State& state) {
    Frames(state, Debug::Shown, 0);
}
// A console holding its full 5000 lines, filtered and clipped every frame.
void BM_WindowFrameDebugShownFullConsole(benchmark::State& state) {
    Frames(state, Debug::Shown, 5000);
}

BENCHMARK(BM_WindowFrameWithoutDebug)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_WindowFrameDebugHidden)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_WindowFrameDebugShown)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_WindowFrameDebugShownFullConsole)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
