/*
 * Runs the whole program, from parsed options to the exit status. Options and the input script are
 * read before a backend opens, so bad input ends the run without a window. An engine is then built
 * on the backend, outputs and SDK settings are applied, scenes are opened and two kinds of hook
 * are added. The event hook feeds the script, the bot and the screenshots; the presented hook
 * updates the counters that the frame loop tests. The hooks capture locals of RunApp by reference,
 * so those must stay alive while frames run.
 */
#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/FrameStats.h"
#include "app/ScreenshotSchedule.h"
#include "app/ScriptFeeder.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlBackend.h"
#include "engine/Engine.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderDevice.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/time/Random.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"

namespace {


// Found through the link to the running program, so the working directory does not matter:
// /opt/g/siptoss tries /opt/g/assets. If the link cannot be read or that folder is absent, the
// relative path is used.
std::filesystem::path AssetsRoot() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && std::filesystem::exists(exe.parent_path() / "assets")) return exe.parent_path() / "assets";
    return "assets";
}

// Other names fall back to Desktop, but ParseCommandLine has already refused anything except
// desktop, android and ios.
engine::PlatformKind PlatformOf(const std::string& name) {
    if (name == "android") return engine::PlatformKind::Android;
    if (name == "ios") return engine::PlatformKind::IOS;
    return engine::PlatformKind::Desktop;
}

// Output files may name folders that do not exist yet.
void MakeParentFolder(const std::filesystem::path& file) {
    // The error is dropped because opening a file in a folder that could not be made fails by
    // itself. A bare name like shot.png has no parent and needs no folder.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
}

// Null means that the SDL window did not open; RunApp turns that into kExitNoWindow. The headless
// branch does not return null.
std::unique_ptr<engine::Backend> MakeBackend(const AppOptions& options) {
    if (options.headless) return std::make_unique<engine::HeadlessBackend>();
    engine::SdlBackendOptions sdl;
    sdl.vsync = options.vsync;
    // Beside the saved record, in a file of its own.
    const std::filesystem::path saveFolder =
        options.saveDir ? std::filesystem::path(*options.saveDir) : engine::SdlBackend::SystemPrefPath();
    // With an empty folder the path would become a plain window.json in the working directory, so
    // placementFile keeps its default instead.
    if (!saveFolder.empty()) sdl.placementFile = saveFolder / "window.json";
    auto backend = std::make_unique<engine::SdlBackend>(sdl);
    if (!backend->IsOpen()) return nullptr;
    return backend;
}

// --runs without the bot: a run is over when the menu has slid back into view.
class RunCounter {
public:
    // Counts the change from away to home, not the frames spent at home: home, away, away, home
    // adds one. Starting with away_ false keeps a menu that begins at home from counting as a run.
    // While there is no menu the state is held.
    void AfterFrame() {
        MenuUI* menu = MenuUI::get;
        if (!menu || !menu->mainGroupUI) return;
        const bool home = menu->mainGroupUI->localPosition.y == 0;
        if (home && away_) ++runs_;
        away_ = !home;
    }
    int runs() const { return runs_; }

private:
    bool away_ = false;
    int runs_ = 0;
};

}  // namespace

int RunApp(int argc, char** argv) {
    FrameStats stats;
    int exitCode = 0;
    const std::optional<AppOptions> parsed = ParseCommandLine(argc, argv, exitCode);
    // No options with exit code 0 means that help or the version was printed; otherwise the
    // problem is already on the error stream.
    if (!parsed) return exitCode;
    const AppOptions& options = *parsed;

    std::optional<ScriptFeeder> script;
    if (options.inputFile) {
        std::string error;
        auto loaded = ScriptedInput::Load(*options.inputFile, error);
        if (!loaded) {
            std::cerr << "siptoss: " << engine::ConsoleSafe(error) << '\n';
            return kExitBadInput;
        }
        script.emplace(std::move(*loaded));
    }

    engine::Assets::SetRoot(AssetsRoot());
    std::unique_ptr<engine::Backend> backend = MakeBackend(options);
    if (!backend) {
        std::cerr << "siptoss: cannot open a window (try --headless)\n";
        return kExitNoWindow;
    }

    engine::EngineSettings settings;
    settings.platform = PlatformOf(options.platform);
    settings.language = options.lang;
    settings.region = options.region;
    if (options.saveDir) settings.saveDir = *options.saveDir;
    settings.seed = options.seed;
    // The engine refers to the backend, which is declared earlier and therefore destroyed after
    // it.
    engine::Engine engine(*backend, settings);

    // A requested output that cannot be made is logged when it fails; the run still goes to its end.
    bool outputsMade = true;
    if (options.traceFile) {
        MakeParentFolder(*options.traceFile);
        outputsMade = engine.trace.OpenFile(*options.traceFile);
    }
    for (const ScreenshotRequest& shot : options.screenshots) MakeParentFolder(shot.file);
    engine.trace.CaptureLog(true);
    // The phone SDKs' stand-ins keep their files beside the saved record.
    engine::sdk::Services& sdk = engine.sdk();
    // Taken from the engine's own record file, since --save-dir may not have been given.
    const std::filesystem::path saveFolder = engine.prefs().File().parent_path();
    engine::sdk::Analytics::SetOutputFolder(sdk, saveFolder);
    engine::sdk::RemoteConfig::DefaultInstance(sdk).SetSource(saveFolder / "remote_config.json");
    if (const auto mode = engine::sdk::AdNetwork::ParseMode(options.ads)) engine::sdk::AdNetwork::SetMode(sdk, *mode);
    if (options.headless) {
        // Headless runs replay byte for byte: the fetch time in the log follows the virtual clock,
        // read from the frame's stamp since the fetch runs on the SDK's worker.
        engine::sdk::RemoteConfig::DefaultInstance(sdk).SetClock([&engine] {
            // A fixed midnight plus the stamp's seconds: a stamp of 2.5 reads as 00:00:02.5 of
            // that day in any run.
            const auto epoch = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
            return std::chrono::system_clock::time_point(epoch) +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(engine.stamp().real));
        });
    }

    scenes::RegisterAll(engine.scenes());
    // First, so that the console holds the start's lines too.
    if (options.debug) engine.scenes().LoadNow(scenes::kDebugScene);
    if (options.scene && *options.scene != "Boot")
        engine.scenes().LoadNow(*options.scene);
    else
        scenes::OpenStartScenes(engine);
    if (options.link) engine::sdk::DynamicLinks::Deliver(sdk, *options.link);

    std::optional<Autoplay> bot;
    if (options.autoplay) {
        AutoplayOptions a;
        a.miss = options.autoplayMiss;
        a.idle = options.autoplayIdle;
        a.ads = options.autoplayAds;
        a.unlock = options.autoplayUnlock;
        // With a bot the run limit is the bot's to keep; the loop below tests RunCounter against
        // it when there is no bot.
        a.runs = options.runs;
        bot.emplace(engine, a);
    }

    ScreenshotSchedule shots(options.screenshots);
    engine.onEvents.push_back([&](engine::PlatformEvents& events) {
        const double now = engine.time.unscaledTotal;
        if (script) script->Feed(engine, events);
        if (bot) bot->Feed(events);
        shots.BeforeFrame(engine, now);
    });
    if (options.debug) engine.onEvents.push_back([&engine](engine::PlatformEvents& events) {
        engine::DebugOverlay* overlay = engine.backend.Overlay();
        if (!overlay) return;
        if (events.KeyPressed("F1")) overlay->SetVisible(!overlay->visible());
    });
    RunCounter runs;
    engine.onFramePresented.push_back([&] {
        stats.Presented(MenuUI::get != nullptr);
        runs.AfterFrame();
    });

    while (!engine.QuitRequested()) {
        if (options.frames && stats.presented() >= *options.frames) break;
        // Frame times add up with rounding: sixty steps of 1/60 may total a hair under 1, and
        // without the small margin --seconds 1 would run one frame more.
        if (options.seconds && engine.time.unscaledTotal + 1e-9 >= *options.seconds) break;
        if (bot && bot->Finished()) break;
        if (!bot && options.runs && runs.runs() >= *options.runs) break;
        // A suspended window still gets frames, but the pause holds the loop to about twenty a
        // second.
        if (backend->IsSuspended()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        engine.Frame();
        if (script && script->Failure()) break;
    }

    // The call stands left of && on purpose: with outputsMade first, an earlier failure would skip
    // Finish altogether. CloseFile below follows the same order.
    outputsMade = shots.Finish(engine.time.unscaledTotal) && outputsMade;
    if (options.traceFile) outputsMade = engine.trace.CloseFile() && outputsMade;
    if (options.info) stats.Print(backend->Renderer().Name());
    // Tested after the outputs are finished, so a failed script still leaves its pictures and
    // trace, and its exit status wins over a missing output.
    if (script && script->Failure()) {
        std::cerr << "siptoss: " << engine::ConsoleSafe(*script->Failure()) << '\n';
        return kExitTapMissed;
    }
    return outputsMade ? kExitOk : kExitOutputMissing;
}
