/*
 * Rumbles the haptic device and spaces the two pulses of a warning without making the caller wait.
 * Warning plays the first pulse and starts a timer, the timer's callback pushes a registered SDL
 * event, and OnEvent plays the second pulse once the main loop hands that event over.
 */
#include "backends/sdl/SdlHaptics.h"

#include <cstdint>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kPulseStrength = 1.0f;
constexpr Uint32 kPulseMs = 120;
// Counted from the start of the first pulse, so 220 - 120 leaves about 100 ms of stillness between
// the two.
constexpr Uint32 kPulseGapMs = 220;

}  // namespace

SdlHaptics::SdlHaptics() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
    if (initialised_ && SDL_NumHaptics() > 0) {
        haptic_ = SDL_HapticOpen(0);
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
            Log::Debug("Haptic device {} cannot rumble: {}", SDL_HapticName(0), SDL_GetError());
            SDL_HapticClose(haptic_);
            haptic_ = nullptr;
        }
    }
    if (!haptic_)
        Log::Debug("No haptic device; vibration does nothing");
    else
        pulseEvent_ = SDL_RegisterEvents(1);
}

SdlHaptics::~SdlHaptics() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

void SdlHaptics::Vibrate() {
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.75f, 400);
}

void SdlHaptics::Warning() {
    if (!haptic_) return;
    SDL_HapticRumblePlay(haptic_, kPulseStrength, kPulseMs);
    // SDL_RegisterEvents gives this value when it has no event numbers left; the warning is then a
    // single pulse.
    if (pulseEvent_ == static_cast<Uint32>(-1)) return;
    // The timer carries the event type rather than `this`, so it may outlive the haptics.
    SDL_AddTimer(kPulseGapMs, &SdlHaptics::SecondPulse,
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(pulseEvent_)));
}

Uint32 SdlHaptics::SecondPulse(Uint32, void* eventType) {
    // Runs on SDL's timer thread: the pulse itself is played on the main thread.
    SDL_Event event{};
    event.type = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(eventType));
    SDL_PushEvent(&event);
    // Zero tells SDL not to run the timer again.
    return 0;
}

void SdlHaptics::OnEvent(const SDL_Event& event) {
    if (haptic_ && event.type == pulseEvent_) SDL_HapticRumblePlay(haptic_, kPulseStrength, kPulseMs);
}

}  // namespace engine
