// Pixels the SDL device fills per frame, in screens (window pixels), on the menu with the
// tutorial open and closed, in a run and on the result window: what a software rasteriser
// such as llvmpipe pays for most. Frames are drawn by the device over SDL's software
// renderer, each frame of a stretch of the game, so animation is counted as it plays.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/Autoplay.h"
#include "backends/media/SdlRenderDevice.h"
#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/play/GameManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace {

constexpr int kW = 414, kH = 896;

// A device like the window's, drawing into memory.
struct SoftwareDevice {
    engine::SurfacePtr surface = engine::MakeArgbSurface(kW, kH);
    engine::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    std::optional<engine::SdlRenderDevice> device;
    SoftwareDevice() {
        TTF_Init();
        device.emplace(renderer.get(), nullptr);
    }
    ~SoftwareDevice() {
        device.reset();
        renderer.reset();
        TTF_Quit();
    }
};

std::filesystem::path SaveWithTutorialClosed() {
    const auto dir = std::filesystem::temp_directory_path() / ("siptoss-fill-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "preferences.json")
        << R"({"saveFile":"{\"money\":0,\"bestMoney\":0,\"character_B_AlreadySpenty\":0,)"
           R"(\"character_C_AlreadySpenty\":0,\"version\":\"0.1.0\",\"tutorialEnd\":true,\"language\":\"\",)"
           R"(\"bgmSW\":true,\"bgmValue\":0,\"soundSW\":true,\"soundValue\":0,\"shockSW\":true}"})";
    return dir;
}

struct Game {
    std::optional<testing_support::HeadlessWorld> w;
    std::filesystem::path save;

    explicit Game(bool tutorialClosed) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::EngineSettings settings;
        settings.seed = 1;
        if (tutorialClosed) settings.saveDir = save = SaveWithTutorialClosed();
        w.emplace(std::move(settings));
        w->engine->trace.SetRecording(false);
        scenes::RegisterAll(w->engine->scenes());
        scenes::OpenStartScenes(*w->engine);
        Until([] { return MenuUI::get && GameUI::get; });
        w->Seconds(1.5);
    }
    ~Game() {
        w.reset();
        std::error_code ignored;
        if (!save.empty()) std::filesystem::remove_all(save, ignored);
    }
    void Until(const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 60 && !done(); ++i) w->engine->Frame();
    }
};

// Draws `frames` frames of the game with the device; reports screens filled per frame.
void Measure(benchmark::State& state, Game& game, int frames) {
    SoftwareDevice soft;
    std::uint64_t pixels = 0;
    for (auto _ : state) {
        const std::uint64_t before = soft.device->FilledPixels();
        for (int i = 0; i < frames; ++i) {
            game.w->engine->Frame();
            soft.device->Present(game.w->engine->render().frame());
        }
        pixels += soft.device->FilledPixels() - before;
    }
    state.counters["screens_per_frame"] =
        static_cast<double>(pixels) / (static_cast<double>(state.iterations()) * frames * kW * kH);
}

void BM_FillMenuTutorialOpen(benchmark::State& state) {
    Game game(false);
    Measure(state, game, 150);
}
BENCHMARK(BM_FillMenuTutorialOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillMenu(benchmark::State& state) {
    Game game(true);
    Measure(state, game, 150);
}
BENCHMARK(BM_FillMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillRun(benchmark::State& state) {
    Game game(true);
    AutoplayOptions options;
    options.miss = 8;
    Autoplay bot(*game.w->engine, options);
    game.w->engine->onEvents.push_back([&bot](engine::PlatformEvents& events) { bot.Feed(events); });
    game.Until([] { return GameManager::get->_objComponent.get() != nullptr; });
    Measure(state, game, 300);
}
BENCHMARK(BM_FillRun)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillResultWindow(benchmark::State& state) {
    Game game(true);
    MenuUI::get->TouchButton("PlayGame");
    game.Until([] { return GameUI::get->gameUI_End->gameObject().activeSelf(); });
    game.w->Seconds(1);
    Measure(state, game, 150);
}
BENCHMARK(BM_FillResultWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
