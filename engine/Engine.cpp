/*
 * Builds the engine's systems, drives them in a fixed order once per frame, and takes them down
 * again. Several engines can live in one process but only one is current: Enter saves the outgoing
 * engine's scoped globals and loads its own, and the frame, the save before quitting and the
 * destructor all call it first. Trace lines take their time from atomic stamps that Frame
 * refreshes. Problems in the preference store are queued there and logged from here.
 */
#include "engine/Engine.h"

#include <cassert>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/CommandInput.h"
#include "engine/input/PointerSystem.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Services.h"

namespace engine {

namespace {
// Atomic: log lines from workers ask which engine runs.
std::atomic<Engine*> currentEngine{nullptr};
// Every engine alive, oldest first (main thread): when the current one goes, the newest
// other one takes over.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}

std::filesystem::path PreferenceFile(Backend& backend, const EngineSettings& settings) {
    // A save directory in the settings wins over the platform's own.
    const std::filesystem::path dir = settings.saveDir.empty() ? backend.PrefPath() : settings.saveDir;
    return dir / "preferences.json";
}
}  // namespace

Engine::Engine(Backend& b, EngineSettings s) : backend(b), settings(std::move(s)) {
    scoped_.Reset();
    LiveEngines().push_back(this);
    Enter();
    if (settings.seed) random.Seed(*settings.seed);
    // The trace keeps callbacks that hold this engine's address, so the engine must stay where it
    // was built.
    trace.SetClock([this] { return stamp(); });
    // With two engines in one process, a line belongs to the one whose frame is running.
    trace.SetLogGate([this] {
        // With no engine current, the line is let through.
        const Engine* running = TryCurrent();
        return running == nullptr || running == this;
    });
    // A destroyed object takes its tweens and routines with it, so neither goes on to act on an
    // object that is gone.
    world.onDestroy = [this](GameObject& go) {
        tweens.KillObject(go.id());
        routines.StopObject(go.id());
    };
    input_ = std::make_unique<PointerSystem>(*this);
    commands_ = std::make_unique<CommandInput>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    animation_ = std::make_unique<AnimationSystem>(*this);
    render_ = std::make_unique<RenderSystem>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    prefs_ =
        std::make_unique<PreferenceStore>(PreferenceFile(backend, settings), PreferenceStore::Writers::One);
    prefs_->SetWriteObserver([this](std::string_view key, std::string_view value, std::string_view failure) {
        // A save that never reached the file must not read as one that did.
        if (trace.IsActive() && failure.empty()) trace.Emit("pref", {{"key", key}, {"value", value}});
        if (trace.IsActive() && !failure.empty())
            trace.Emit("pref_failed", {{"key", key}, {"value", value}, {"reason", failure}});
        ReportStoreProblems();
        backend.FilesSaved();
    });
    sdk_ = std::make_shared<sdk::Services>(*this);
}

bool Engine::SaveBeforeQuit() {
    // Makes this engine current first, so what gets logged while saving counts as its own.
    Enter();
    const bool saved = prefs_->SaveBeforeQuit();
    ReportStoreProblems();
    return saved;
}

void Engine::ReportStoreProblems() {
    for (const PreferenceStore::Problem& problem : prefs_->TakeProblems())
        Log::Write(problem.level, problem.text);
}

Engine::~Engine() {
    // Off the list first, so the search for a successor below cannot pick the engine being
    // destroyed.
    std::erase(LiveEngines(), this);
    // If another engine is current, it is remembered and gets its place back at the end. Null
    // means this one was current, and the newest engine left takes over.
    Engine* const previous = TryCurrent() == this ? nullptr : TryCurrent();
    // The teardown must see this engine's globals, not those of the one that was running.
    Enter();
    ReportStoreProblems();
    routines.Clear();
    tweens.KillAll();
    // Objects go before the systems their components unregister from.
    world.onDestroy = nullptr;
    // Walks a copy, as destroying objects may change the world's own list. Only roots not yet
    // destroyed are passed on.
    for (GameObject* go : std::vector<GameObject*>(world.Objects()))
        if (!go->destroyed() && !go->transform().parent()) world.Destroy(*go);
    world.FlushRemovals();
    scenes_.reset();
    render_.reset();
    animation_.reset();
    physics_.reset();
    commands_.reset();
    input_.reset();
    // Gone with the engine: nothing of it stays in the globals it owned.
    EngineScopedValues::RestoreInitial();
    // Cleared before the next Enter, which would otherwise save the values just reset into this
    // dying engine.
    currentEngine.store(nullptr, std::memory_order_relaxed);
    if (previous)
        previous->Enter();
    else if (!LiveEngines().empty())
        LiveEngines().back()->Enter();
}

// For callers that need an engine to exist; TryCurrent is for those that can do without and may
// get null.
Engine& Engine::Current() {
    Engine* const running = currentEngine.load(std::memory_order_relaxed);
    assert(running && "no engine exists");
    return *running;
}
Engine* Engine::TryCurrent() {
    return currentEngine.load(std::memory_order_relaxed);
}

TraceClock Engine::stamp() const {
    return TraceClock{stampFrame_.load(std::memory_order_relaxed), stampTime_.load(std::memory_order_relaxed),
                      stampReal_.load(std::memory_order_relaxed)};
}

void Engine::Enter() {
    Engine* const running = currentEngine.load(std::memory_order_relaxed);
    // Loading again would replace the live values with those saved earlier.
    if (running == this) return;
    // The outgoing values must be saved before the load overwrites them.
    if (running) running->scoped_.Save();
    scoped_.Load();
    currentEngine.store(this, std::memory_order_relaxed);
}

void Engine::SetTimeScale(float scale) {
    // Negative scales count as 0, so asking for -1 while stopped changes nothing and leaves no
    // trace event.
    if (scale < 0) scale = 0;
    if (time.scale == scale) return;
    time.scale = scale;
    if (trace.IsActive()) trace.Emit("time_scale", {{"value", scale}});
}

void Engine::Frame() {
    Enter();
    sdk_->Settle();
    time.BeginFrame(backend.Now());
    // Stamped right after the clock moves, so a trace line from anywhere later in this frame
    // carries its number.
    stampFrame_.store(time.frame, std::memory_order_relaxed);
    stampTime_.store(time.scaledTotal, std::memory_order_relaxed);
    stampReal_.store(time.unscaledTotal, std::memory_order_relaxed);
    // The store was read before the trace could open; from the first frame on it is told.
    ReportStoreProblems();
    mainThread.Drain();
    scenes_->Update();

    // The event buffer is reused from frame to frame, so the last frame's input must go first.
    events_.Clear();
    backend.PollEvents(events_);
    // Hooks run between polling and dispatch, so input they add, as an autoplay does, is handled
    // in this same frame like the player's.
    for (auto& hook : onEvents) hook(events_);
    // Only ever set here, so a quit request outlasts the frame it came in.
    if (events_.quit) quitRequested_ = true;

    commands_->Process(events_);
    input_->Dispatch(events_.pointer);
    // Starts come before updates, and both after input, so scripts react to a press in the frame
    // it arrives.
    world.RunStarts();
    world.RunUpdates();
    routines.ResumeDue();
    // Tweens get both deltas, scaled and real, while animation and physics follow the scaled one
    // alone.
    tweens.Advance(time.delta, time.unscaledDelta);
    animation_->Advance(time.delta);
    physics_->Step(time.delta);
    // Objects destroyed during the frame are cleared out before rendering.
    world.FlushRemovals();
    // Audio runs on real time, so a time scale of 0 does not hold it up.
    backend.Audio().Update(time.unscaledDelta);
    render_->Render();
    for (auto& hook : onFramePresented) hook();
}

}  // namespace engine
