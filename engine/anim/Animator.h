#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectId.h"
#include "engine/platform/Assets.h"

namespace engine {

class AnimationSystem;
class GameObject;
class Graphic;

// Plays an AnimatorController on its object in scaled time: samples the current state's
// clip, raises its events, follows transitions on triggers and at clip ends. Enabling it
// (or activating its object) restarts the default state at time 0.
class Animator : public ComponentOf<Animator> {
public:
    Animator() = default;
    // A copy plays the same controller from its default state, with no trigger set.
    Animator(const Animator& other);
    ~Animator() override;

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    // Sets a trigger; it stays set until a transition uses it. Traced as "trigger".
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // "" when there is no controller.
    const std::string& currentState() const;
    // 0 at the state's start, 1 at its clip's end (through the current loop for a looping clip).
    float normalizedTime() const;
    // Enters a state of the controller at time 0 now; an unknown name is logged and ignored.
    void Play(std::string_view state);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    // Where one track of the current clip writes.
    struct Binding {
        ObjectId object;
        GameObject* target = nullptr;
        AssetId* sprite = nullptr;
        Graphic* graphic = nullptr;
    };

    void Advance(float delta);
    void Enter(int state);
    void TakeTriggerTransition();
    void TakeExitTransition();
    // Each returns false once the animator must stop this frame (removed, disabled, or
    // moved to another state by a handler).
    bool Sample(const AnimationClip& clip, std::uint32_t entry);
    bool RaiseEvents(const AnimationClip& clip, float from, float to, bool includeFrom, std::uint32_t entry);
    bool StillPlaying(std::uint32_t entry) const;
    void Bind(const AnimationClip::Track& track, Binding& binding) const;

    AnimationSystem* system_ = nullptr;
    // The controller the current state belongs to; `controller` may be swapped by game code.
    std::shared_ptr<const AnimatorController> playing_;
    int state_ = -1;
    float time_ = 0;
    bool startPending_ = false;  // the state was entered and its time-0 events are due
    std::uint32_t entries_ = 0;
    // Set triggers are the first triggerCount_ strings; the rest keep their buffers for reuse.
    std::vector<std::string> triggers_;
    std::size_t triggerCount_ = 0;
    std::vector<Binding> bindings_;
    bool bound_ = false;
};

}  // namespace engine
