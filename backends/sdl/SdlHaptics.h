#pragma once
#include <SDL.h>

namespace engine {

// Rumble on the first haptic device SDL finds; with none, every call does nothing.
class SdlHaptics {
public:
    SdlHaptics();
    ~SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // A 0.4 s rumble at 0.75 strength.
    void Vibrate();
    // Two short strong pulses; the second is due a moment later (see OnEvent).
    void Warning();
    // Main thread, for each SDL event: plays the second warning pulse when its timer fires.
    void OnEvent(const SDL_Event& event);
    bool Available() const { return haptic_ != nullptr; }

private:
    static Uint32 SecondPulse(Uint32 interval, void* eventType);

    SDL_Haptic* haptic_ = nullptr;
    bool initialised_ = false;
    Uint32 pulseEvent_ = 0;
};

}  // namespace engine
