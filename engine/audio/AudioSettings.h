#pragma once
#include "engine/audio/AudioDevice.h"

namespace engine {

// The audio output configuration of the running engine's mixer.
class AudioSettings {
public:
    static AudioConfiguration GetConfiguration();
    // Re-opens the output with `config`; false (logged) when it fails.
    static bool Reset(const AudioConfiguration& config);
    // The gain over every sound: the mix's master level (what a phone engine's listener volume is).
    static void SetMasterVolume(float volume);
};

}  // namespace engine
