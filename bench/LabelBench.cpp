// What laying out a label costs when its text is new (a score that changes, a language picked):
// drawn free, and fitted to a box where it fits at once, must shrink, or is cut short.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>

#include "backends/media/SdlHandles.h"
#include "backends/media/TextRenderer.h"

namespace {

enum class Fit { None, FitsAtOnce, Shrinks, CutShort };

void BM_NewLabel(benchmark::State& state) {
    const auto fit = static_cast<Fit>(state.range(0));
    engine::SurfacePtr surface = engine::MakeArgbSurface(414, 896);
    engine::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    TTF_Init();
    {
        engine::TextRenderer text(renderer.get());
        engine::DrawCommand c;
        c.kind = engine::DrawCommand::Kind::Text;
        c.x = 207, c.y = 448, c.h = 60;
        c.fontSize = 30;
        c.bold = true;
        c.w = fit == Fit::FitsAtOnce ? 400.0f : 200.0f;
        c.minFontSize = fit == Fit::None ? 0.0f : fit == Fit::CutShort ? 28.0f : 12.0f;
        std::string label;
        std::uint64_t frame = 1, n = 100000;
        for (auto _ : state) {
            label = "Score " + std::to_string(++n) + " of the run";
            c.text = &label;
            benchmark::DoNotOptimize(text.Place(c, 1, frame));
            text.Trim(frame++);
        }
        state.counters["labels_built"] = static_cast<double>(text.LabelsBuilt());
    }
    TTF_Quit();
}
BENCHMARK(BM_NewLabel)->ArgName("fit")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
