#include "engine/audio/AudioSettings.h"

#include "engine/Engine.h"

namespace engine {

AudioConfiguration AudioSettings::GetConfiguration() {
    return Engine::Current().platform.audioConfiguration();
}

bool AudioSettings::Reset(const AudioConfiguration& config) {
    return Engine::Current().platform.ResetAudio(config);
}

}  // namespace engine
