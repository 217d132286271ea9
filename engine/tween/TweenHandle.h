#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class GameObject;

enum class LoopType { Restart, Yoyo };
enum class UpdateMode { Scaled, Unscaled };

// A generation-checked handle to a running tween; a stale handle does nothing.
// Setters return the handle so a tween reads as one statement.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;    // not killed (auto-kill kills a tween when it completes)
    bool IsComplete() const;  // every loop played
    bool IsPlaying() const;   // active, started, not paused, not complete

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: 1 plays once, -1 endlessly.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(UpdateMode mode);
    TweenHandle& SetAutoKill(bool autoKill);
    // Identity used by TweenManager::Kill(target).
    TweenHandle& SetTarget(const void* target);
    // Kills the tween (without completing it) when that object is removed.
    TweenHandle& SetLink(const GameObject& object);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);

    void Kill(bool complete = false);
    // Back to the start values and playing from the beginning (delay included).
    void Restart();
    void Pause();
    void Play();
    void TogglePause();

    // This handle is a sequence: `tween` (of the same engine) plays after what it holds.
    void AppendTo(TweenHandle tween) const;

    bool operator==(const TweenHandle&) const = default;
    void MarkAwaited() const;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
