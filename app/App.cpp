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
#include "engine/platform/Threads.h"
#include "engine/render/RenderDevice.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/DynamicLinks.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Services.h"
#include "engine/sdk/ads/AdNetwork.h"
#include "engine/time/Random.h"
#include "game/ui/MenuUI.h"
#include "scenes/Scenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backends/web/WebBackend.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kThreadsBuilt = false;  // the web build is single-threaded
#else
constexpr bool kThreadsBuilt = true;
#endif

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

std::unique_ptr<engine::Backend> MakeBackend(const AppOptions& options) {
    if (options.headless) return std::make_unique<engine::HeadlessBackend>();
    engine::SdlBackendOptions sdl;
    sdl.vsync = options.vsync;
#ifdef __EMSCRIPTEN__
    // The page gives the canvas its size and place.
    auto backend = std::make_unique<engine::WebBackend>(sdl);
#else
    // Beside the saved record, in a file of its own.
    const std::filesystem::path saveFolder =
        options.saveDir ? std::filesystem::path(*options.saveDir) : engine::SdlBackend::SystemPrefPath();
    if (!saveFolder.empty()) sdl.placementFile = saveFolder / "window.json";
    const std::filesystem::path cacheFolder =
        options.cacheDir ? std::filesystem::path(*options.cacheDir) : engine::SdlBackend::SystemCachePath();
    if (!cacheFolder.empty()) sdl.rasterCache = cacheFolder / "rasters";
    auto backend = std::make_unique<engine::SdlBackend>(sdl);
#endif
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

engine::EngineSettings SettingsOf(const AppOptions& options) {
    engine::EngineSettings settings;
    settings.platform = PlatformOf(options.platform);
    settings.language = options.lang;
    settings.region = options.region;
    if (options.saveDir) settings.saveDir = *options.saveDir;
    settings.seed = options.seed;
    return settings;
}

// One run of the program between the command line and the exit: the backend, the engine and
// the app's hooks on it. Kept on the heap: on the web the browser calls each frame after main
// has returned.
class AppRun {
public:
    AppRun(const AppOptions& options, std::unique_ptr<engine::Backend> backend,
           std::optional<ScriptFeeder> script, FrameStats stats);
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // One pass of the frame loop; false once the run is over, and then no frame ran.
    bool Step();
    // After the last step: writes what is still owed and gives the exit status.
    int Finish();

private:
    AppOptions options_;
    FrameStats stats_;
    std::optional<ScriptFeeder> script_;
    std::unique_ptr<engine::Backend> backend_;
    engine::Engine engine_;
    // A requested output that cannot be made is logged when it fails; the run still goes to its end.
    bool outputsMade_ = true;
    std::optional<Autoplay> bot_;
    ScreenshotSchedule shots_;
    RunCounter runs_;
};

AppRun::AppRun(const AppOptions& options, std::unique_ptr<engine::Backend> backend,
               std::optional<ScriptFeeder> script, FrameStats stats)
    : options_(options),
      stats_(stats),
      script_(std::move(script)),
      backend_(std::move(backend)),
      engine_(*backend_, SettingsOf(options)),
      shots_(options.screenshots) {
    if (options_.traceFile) {
        MakeParentFolder(*options_.traceFile);
        outputsMade_ = engine_.trace.OpenFile(*options_.traceFile);
    }
    for (const ScreenshotRequest& shot : options_.screenshots) MakeParentFolder(shot.file);
    engine_.trace.CaptureLog(true);
    // The phone SDKs' stand-ins keep their files beside the saved record.
    engine::sdk::Services& sdk = engine_.sdk();
    const std::filesystem::path saveFolder = engine_.prefs().File().parent_path();
    engine::sdk::Analytics::SetOutputFolder(sdk, saveFolder);
    engine::sdk::RemoteConfig::DefaultInstance(sdk).SetSource(saveFolder / "remote_config.json");
    if (const auto mode = engine::sdk::AdNetwork::ParseMode(options_.ads))
        engine::sdk::AdNetwork::SetMode(sdk, *mode);
    if (options_.headless) {
        // Headless runs replay byte for byte: the fetch time in the log follows the virtual clock,
        // read from the frame's stamp since the fetch runs on the SDK's worker.
        engine::sdk::RemoteConfig::DefaultInstance(sdk).SetClock([this] {
            const auto epoch = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
            return std::chrono::system_clock::time_point(epoch) +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(engine_.stamp().real));
        });
    }

    scenes::RegisterAll(engine_.scenes());
    // First, so that the console holds the start's lines too.
    if (options_.debug) engine_.scenes().LoadNow(scenes::kDebugScene);
    if (options_.scene && *options_.scene != "Boot")
        engine_.scenes().LoadNow(*options_.scene);
    else
        scenes::OpenStartScenes(engine_);
    if (options_.link) engine::sdk::DynamicLinks::Deliver(sdk, *options_.link);

    if (options_.autoplay) {
        AutoplayOptions a;
        a.miss = options_.autoplayMiss;
        a.idle = options_.autoplayIdle;
        a.ads = options_.autoplayAds;
        a.unlock = options_.autoplayUnlock;
        a.runs = options_.runs;
        bot_.emplace(engine_, a);
    }

    engine_.onEvents.push_back([this](engine::PlatformEvents& events) {
        const double now = engine_.time.unscaledTotal;
        if (script_) script_->Feed(engine_, events);
        if (bot_) bot_->Feed(events);
        shots_.BeforeFrame(engine_, now);
    });
    if (options_.debug)
        engine_.onEvents.push_back([this](engine::PlatformEvents& events) {
            engine::DebugOverlay* overlay = engine_.backend.Overlay();
            if (!overlay) return;
            if (events.KeyPressed("F1")) overlay->SetVisible(!overlay->visible());
        });
    engine_.onFramePresented.push_back([this] {
        stats_.Presented(MenuUI::get != nullptr);
        runs_.AfterFrame();
    });
}

bool AppRun::Step() {
    if (engine_.QuitRequested()) return false;
    if (options_.frames && stats_.presented() >= *options_.frames) return false;
    if (options_.seconds && engine_.time.unscaledTotal + 1e-9 >= *options_.seconds) return false;
    if (bot_ && bot_->Finished()) return false;
    if (!bot_ && options_.runs && runs_.runs() >= *options_.runs) return false;
    if (backend_->IsSuspended()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine_.Frame();
    return !(script_ && script_->Failure());
}

int AppRun::Finish() {
    outputsMade_ = shots_.Finish(engine_.time.unscaledTotal) && outputsMade_;
    // Before the trace closes, so that a record left unsaved is in it.
    outputsMade_ = engine_.SaveBeforeQuit() && outputsMade_;
    if (options_.traceFile) outputsMade_ = engine_.trace.CloseFile() && outputsMade_;
    if (options_.info) stats_.Print(backend_->Renderer().Name());
    if (script_ && script_->Failure()) {
        std::cerr << "siptoss: " << engine::ConsoleSafe(*script_->Failure()) << '\n';
        return kExitTapMissed;
    }
    return outputsMade_ ? kExitOk : kExitOutputMissing;
}

#ifdef __EMSCRIPTEN__
// The browser calls a step per animation frame; the page hears of the first frame shown.
void BrowserFrame(void* data) {
    auto* run = static_cast<AppRun*>(data);
    static bool shown = false;
    if (run->Step()) {
        if (!shown) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
        shown = true;
        return;
    }
    emscripten_cancel_main_loop();
    const int status = run->Finish();
    delete run;
    emscripten_force_exit(status);
}
#endif

}  // namespace

int RunApp(int argc, char** argv) {
    FrameStats stats;
    int exitCode = 0;
    const std::optional<AppOptions> parsed = ParseCommandLine(argc, argv, exitCode);
    if (!parsed) return exitCode;
    const AppOptions& options = *parsed;
    engine::AllowThreads(options.threads && kThreadsBuilt);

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
    auto run = std::make_unique<AppRun>(options, std::move(backend), std::move(script), stats);
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, true);
    return kExitOk;  // not reached: the browser runs the frames
#else
    while (run->Step()) {
    }
    return run->Finish();
#endif
}
