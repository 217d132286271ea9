/*
 * Each call goes through the engine that is current at that moment, configuration to the platform
 * and master volume to the backend's mixer; nothing is cached here.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/Engine.h"

namespace engine {

AudioConfiguration AudioSettings::GetConfiguration() {
    return Engine::Current().platform.audioConfiguration();
}

bool AudioSettings::Reset(const AudioConfiguration& config) {
    return Engine::Current().platform.ResetAudio(config);
}

void AudioSettings::SetMasterVolume(float volume) {
    Engine::Current().backend.Audio().SetMasterVolume(volume);
}

}  // namespace engine
