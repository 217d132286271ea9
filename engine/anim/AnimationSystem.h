#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Engine;
class Animator;

// Advances every enabled Animator on an active object once a frame, in the order they
// were enabled. Handlers of animation events may set triggers, enable animators or
// remove objects: an animator enabled during the step first advances the next frame.
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Frame step, after tweens: scaled time, so a time scale of 0 holds every animator still.
    void Advance(float scaledDelta);
    // Animators currently enabled.
    std::size_t Count() const;

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    std::vector<Animator*> animators_;
    bool advancing_ = false;
    bool dirty_ = false;
};

}  // namespace engine
