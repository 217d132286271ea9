#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineScoped.h"
#include "engine/object/World.h"
#include "engine/platform/Backend.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Trace.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/RandomStream.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class PointerSystem;
class CommandInput;
class Physics2D;
class AnimationSystem;
class RenderSystem;
class SceneManager;
class PreferenceStore;
namespace sdk {
class Services;
}

// Device facts the command line can override.
struct EngineSettings {
    PlatformKind platform = PlatformKind::Desktop;
    std::optional<std::string> language;  // a locale code such as "ja" or "zh-Hant"
    std::optional<std::string> region;    // "US", "TW"
    std::filesystem::path saveDir;        // empty: the backend's pref path
    std::optional<std::uint64_t> seed;    // the random stream's seed; none: a fresh one each start
};

// One game world with its clock, random stream, objects, routines, tweens, input, physics,
// animation, rendering and outputs. Everything a component reaches goes through its own
// engine (Component::engine()); only the target-less platform calls (Time, Random,
// Application, Screen, Haptics, AudioSettings), for code that has no component, read the
// current engine: the one whose frame runs, or the one entered last.
class Engine {
public:
    explicit Engine(Backend& backend, EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();
    // Makes this the current engine and swaps in its engine-scoped variables. Frame() does it;
    // code that drives two engines calls it before reaching one between frames.
    void Enter();

    // One frame: platform events, main-thread work, key and controller commands, pointer events,
    // start callbacks, updates, routines, tweens (scaled then unscaled), animators, physics,
    // removals, render.
    void Frame();
    // Changes the scale of game time (traced as "time_scale" when it changes); 0 freezes
    // scaled waits, tweens and animators.
    void SetTimeScale(float scale);
    bool QuitRequested() const { return quitRequested_; }

    Backend& backend;
    EngineSettings settings;
    Trace trace;
    Time time;
    RandomStream random;
    World world{*this};
    RoutineScheduler routines{time};
    TweenManager tweens{routines, random, time};
    MainThreadQueue mainThread;
    Platform platform{*this};

    PointerSystem& input() { return *input_; }
    // Keys and controller buttons as the commands they gave and the gestures they make.
    CommandInput& commands() { return *commands_; }
    Physics2D& physics() { return *physics_; }
    AnimationSystem& animation() { return *animation_; }
    RenderSystem& render() { return *render_; }
    SceneManager& scenes() { return *scenes_; }
    PreferenceStore& prefs() { return *prefs_; }
    // The phone SDKs' stand-ins of this engine, with their worker thread.
    sdk::Services& sdk() { return *sdk_; }
    // The frame's clock as the trace stamps it; any thread (the SDK's worker reads it).
    TraceClock stamp() const;
    // What the platform reported this frame (keys pressed, quit), after the app's hooks.
    const PlatformEvents& events() const { return events_; }

    // Extension points for the app (scripted input, screenshots): run at the start of a
    // frame, right after the platform events are read, and after the frame is presented.
    std::vector<std::function<void(PlatformEvents&)>> onEvents;
    std::vector<std::function<void()>> onFramePresented;

private:
    // Logs what the preference store met since the last call.
    void ReportStoreProblems();

    bool quitRequested_ = false;
    EngineScopedValues scoped_;
    PlatformEvents events_;
    // The frame's clock as the trace stamps it; atomics because workers log too.
    std::atomic<std::uint64_t> stampFrame_{0};
    std::atomic<double> stampTime_{0}, stampReal_{0};
    std::unique_ptr<PointerSystem> input_;
    std::unique_ptr<CommandInput> commands_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PreferenceStore> prefs_;
    // Last, so it goes first after the objects: its worker is joined before the rest goes.
    std::shared_ptr<sdk::Services> sdk_;
};

}  // namespace engine
