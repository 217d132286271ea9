// Headless game costs: a first start (logo, opening, menu), a long autoplay run (frames
// and objects per second), heap allocations per frame while an object falls, and how many
// frames pass between a release and its judgement (the target is none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "engine/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/core/SceneLaunchSystem.h"
#include "game/play/GameManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameUI_End.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace {

// The whole game on a headless engine, as the app opens it.
struct Game {
    testing_support::HeadlessWorld w;
    std::optional<Autoplay> bot;

    explicit Game(AutoplayOptions options) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        w.engine->trace.SetRecording(false);
        w.engine->trace.CaptureLog(false);
        scenes::RegisterAll(w.engine->scenes());
        scenes::OpenStartScenes(*w.engine);
        bot.emplace(*w.engine, options);
        w.engine->onEvents.push_back([this](engine::PlatformEvents& events) { bot->Feed(events); });
    }
    ObjectComponent* Object() const {
        return GameManager::get ? GameManager::get->_objComponent.get() : nullptr;
    }
    // Frames until the boot routine's transition has brought in the menu and the game.
    std::uint64_t UntilMenu() {
        std::uint64_t frames = 0;
        while (frames < 10'000 && !(w.engine->scenes().IsLoaded("Game") && SceneLaunchSystem::get &&
                                    !SceneLaunchSystem::get->IsRoutineRunning("Transitions"))) {
            w.engine->Frame();
            ++frames;
        }
        return frames;
    }
};

// A first start: the logo, the record made, the 20 s opening, the cover, the menu and the
// game loaded behind it.
void BM_FirstStart(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game({});
        game.bot.reset();
        game.w.engine->onEvents.clear();
        state.ResumeTiming();
        const std::uint64_t start = game.UntilMenu();
        frames += start;
        state.counters["frames"] = static_cast<double>(start);
        state.counters["game_seconds"] = game.w.engine->time.scaledTotal;
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// Real time: the frames wait for the scene files decoded on a worker.
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_AutoplayThousandObjects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game({});
        engine::ObjectId last;
        int objects = 0;
        std::uint64_t frames = 0;
        state.ResumeTiming();
        while (objects < 1000 && frames < 2'000'000) {
            game.w.engine->Frame();
            ++frames;
            if (ObjectComponent* o = game.Object(); o && o->objectId() != last) {
                last = o->objectId();
                ++objects;
            }
        }
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["frames_per_s"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["objects_per_s"] =
            benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_AutoplayThousandObjects)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frames while an object falls: after the frame that dropped it and before the one it
// lands in (landing plays sounds and shakes). The first objects are left out: the run's
// advert finishes loading meanwhile.
void BM_AllocationsWhileFalling(benchmark::State& state) {
    Game game({});
    std::uint64_t allocations = 0, frames = 0;
    auto waitForDrop = [&] {
        const engine::ObjectId seen = game.Object() ? game.Object()->objectId() : engine::ObjectId{};
        while (!game.Object() || game.Object()->objectId() == seen) game.w.engine->Frame();
        game.w.engine->Frame();
    };
    for (int i = 0; i < 3; ++i) waitForDrop();
    for (auto _ : state) {
        waitForDrop();
        while (true) {
            const std::uint64_t before = bench::Allocations();
            game.w.engine->Frame();
            const std::uint64_t made = bench::Allocations() - before;
            ObjectComponent* o = game.Object();
            if (!o || o->transform().position().y <= o->GetDefaultPos().y + 1e-3f) break;
            allocations += made;
            ++frames;
        }
    }
    state.counters["allocations_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["falling_frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_AllocationsWhileFalling)->Unit(benchmark::kMillisecond)->Iterations(20);

// A swipe released in frame N is judged (money shown) in frame N.
void BM_JudgementFrameAfterRelease(benchmark::State& state) {
    Game game({});
    game.bot.reset();
    game.w.engine->onEvents.clear();
    game.UntilMenu();
    double worst = 0;
    for (auto _ : state) {
        // Start a run the way the menu does and wait for an object to land.
        if (MenuUI::get) MenuUI::get->TouchButton("PlayGame");
        ObjectComponent* o = nullptr;
        for (int i = 0; i < 600 && !(o = game.Object()); ++i) game.w.engine->Frame();
        while (o && o->transform().position().y > o->GetDefaultPos().y + 1e-3f) game.w.engine->Frame();
        if (!o) continue;
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(o->transform().position());
        const float h = game.w.backend->WindowSize().y;
        const engine::Vec2 from{s.x, h - s.y};
        const bool drink = o->objType == ObjectComponent::ObjType::Drink;
        const engine::Vec2 to = from + (drink ? engine::Vec2{0, -120} : engine::Vec2{120, 0});
        const int before = GameManager::get->Money();
        game.w.backend->QueuePointer({engine::PointerInput::Kind::Down, from});
        game.w.engine->Frame();
        game.w.backend->QueuePointer({engine::PointerInput::Kind::Move, to});
        game.w.engine->Frame();
        game.w.backend->QueuePointer({engine::PointerInput::Kind::Up, to});
        int frames = 0;
        game.w.engine->Frame();
        while (GameManager::get->Money() == before && frames < 60) {
            game.w.engine->Frame();
            ++frames;
        }
        worst = std::max(worst, static_cast<double>(frames));
        // Let the reaction finish and the run go on to its end before the next round.
        for (int i = 0; i < 300 && GameUI::get && !GameUI::get->gameUI_End->gameObject().activeSelf(); ++i)
            game.w.engine->Frame();
    }
    state.counters["frames_after_release"] = worst;
}
BENCHMARK(BM_JudgementFrameAfterRelease)->Unit(benchmark::kMillisecond)->Iterations(1);

// The menu standing still, with the run's scene loaded behind it.
void BM_MenuFrame(benchmark::State& state) {
    Game game({});
    game.bot.reset();
    game.w.engine->onEvents.clear();
    game.UntilMenu();
    game.w.Frames(30);
    for (auto _ : state) game.w.engine->Frame();
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A hundred whole loops: menu, run of five, result window with its advert, home.
void BM_HundredRuns(benchmark::State& state) {
    for (auto _ : state) {
        AutoplayOptions options;
        options.miss = 5;
        options.ads = true;
        options.runs = 100;
        Game game(options);
        double afterTen = 0;
        std::uint64_t frames = 0;
        while (!game.bot->Finished() && frames < 5'000'000) {
            game.w.engine->Frame();
            ++frames;
            if (afterTen == 0 && game.bot->runsDone() == 10) afterTen = ResidentMiB();
        }
        state.counters["runs"] = game.bot->runsDone();
        state.counters["runs_per_s"] = benchmark::Counter(game.bot->runsDone(), benchmark::Counter::kIsRate);
        state.counters["rss_MiB_after_10_runs"] = afterTen;
        state.counters["rss_MiB_after_100_runs"] = ResidentMiB();
    }
}
BENCHMARK(BM_HundredRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
