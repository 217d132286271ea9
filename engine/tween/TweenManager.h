#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/ObjectId.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;
class AudioSource;
class Graphic;
class RoutineScheduler;
class RandomStream;
class Component;
class Time;

// Shake of a position: offsets around the start point, returning to it at the end.
struct ShakeOptions {
    float duration = 1;
    float strength = 1;     // world units (or canvas units for UI)
    int vibrato = 10;       // shakes per second
    float randomness = 90;  // degrees of direction change between shakes
    bool snapping = false;  // whole units only
    bool fadeOut = true;    // strength falls to 0 over the duration
};

// Every tween of one Engine. Tweens update in the order they were started, so of two
// tweens on one value the later one writes last; scaled ones first, then unscaled. A tween
// takes its first step in the frame after it starts, so one of d seconds started at time t
// ends at t + d.
class TweenManager {
public:
    TweenManager(RoutineScheduler& routines, RandomStream& random, const Time& clock)
        : routines_(routines), random_(random), clock_(clock) {}

    TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
    TweenHandle LocalMoveY(Transform& t, float to, float duration);
    TweenHandle Move(Transform& t, Vec3 worldTo, float duration);
    TweenHandle Scale(Transform& t, Vec3 to, float duration);
    TweenHandle Colour(Graphic& g, Color to, float duration);
    TweenHandle Volume(AudioSource& s, float to, float duration);
    TweenHandle Pitch(AudioSource& s, float to, float duration);
    // A plain number from `from` to `to`; `setter` receives each value.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);
    TweenHandle ShakePosition(Transform& t, const ShakeOptions& options);
    // A sequence that plays appended tweens one after another.
    TweenHandle NewSequence();
    // Moves `tween` into `sequence`, after what it already holds.
    void Append(TweenHandle sequence, TweenHandle tween);

    // Kills every tween whose target is `target`; with complete, each jumps to its end first.
    int Kill(const void* target, bool complete = false);
    // Kills the tweens of a removed object, without completing them.
    void KillObject(ObjectId object);
    void KillAll();

    // Frame step: scaled tweens by the scaled delta, then unscaled ones by the real delta.
    void Advance(float scaledDelta, float unscaledDelta);

private:
    friend class TweenHandle;
    enum class Kind {
        LocalPosition,
        LocalPositionY,
        Position,
        Scale,
        Colour,
        Volume,
        Pitch,
        Float,
        Shake,
        Sequence
    };
    struct Record {
        std::uint32_t generation = 1;
        bool alive = false;
        Kind kind = Kind::Float;
        ObjectId object;
        const void* target = nullptr;
        void* subject = nullptr;
        std::array<float, 4> from{}, to{};
        bool fromGiven = false;
        float duration = 0, delay = 0;
        double elapsed = 0;
        Ease ease = kDefaultEase;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        UpdateMode mode = UpdateMode::Scaled;
        bool autoKill = true, paused = false, started = false, complete = false;
        bool awaited = false, inSequence = false;
        // The frame it was started (or restarted) in, which its own clock does not advance.
        std::uint64_t startFrame = 0;
        std::function<void(float)> setter;
        std::function<void()> onComplete, onUpdate;
        ShakeOptions shake;
        int shakePoints = 0;
        std::array<Vec3, 32> shakeOffsets{};
        std::vector<std::uint32_t> children;
    };

    TweenHandle Create(Kind kind, ObjectId object, const void* target, void* subject, std::array<float, 4> to,
                       float duration);
    Record* Get(const TweenHandle& h);
    const Record* Get(const TweenHandle& h) const;
    TweenHandle HandleOf(std::uint32_t index) const;
    void Step(std::uint32_t index, double delta);
    // Positions a tween at `time` since its start (delay included); returns true once complete.
    bool Goto(std::uint32_t index, double time, bool fireCallbacks);
    void Capture(Record& r);
    void Apply(Record& r, float eased);
    double TotalLength(const Record& r) const;
    void Finish(std::uint32_t index);
    void Release(std::uint32_t index);
    void Compact();

    RoutineScheduler& routines_;
    RandomStream& random_;
    const Time& clock_;
    std::deque<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;
    bool dirty_ = false;
    int depth_ = 0;
};

// Shortcuts on the tween manager of the target's engine (a plain number or a sequence has
// no target: it belongs to the engine of the component that makes it).
namespace Tweens {
TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
TweenHandle LocalMoveY(Transform& t, float to, float duration);
TweenHandle Move(Transform& t, Vec3 worldTo, float duration);
TweenHandle Scale(Transform& t, Vec3 to, float duration);
TweenHandle Colour(Graphic& g, Color to, float duration);
TweenHandle Volume(AudioSource& s, float to, float duration);
TweenHandle Pitch(AudioSource& s, float to, float duration);
TweenHandle Float(const Component& owner, float from, float to, float duration,
                  std::function<void(float)> setter);
TweenHandle ShakePosition(Transform& t, const ShakeOptions& options);
TweenHandle NewSequence(const Component& owner);
// Moves `tween` into `sequence` (both of one engine), after what it already holds.
void Append(TweenHandle sequence, TweenHandle tween);
int Kill(Transform& target, bool complete = false);
int Kill(Graphic& target, bool complete = false);
int Kill(AudioSource& target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
