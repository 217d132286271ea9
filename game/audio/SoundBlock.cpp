#include "game/audio/SoundBlock.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "game/audio/AudioSystem.h"

void SoundBlock::Awake() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (audioSource) defaultVolume = audioSource->volume();
}

void SoundBlock::Start() {
    UpdateVolume();
}

void SoundBlock::UpdateVolume() {
    if (!AudioSystem::get || !audioSource) {
        if (!reported_) {
            reported_ = true;
            engine::Log::Warning("SoundBlock on \"{0}\": {1}; its volume is left as it is",
                                 gameObject().name(),
                                 audioSource ? "no AudioSystem is loaded" : "no audio source on the object");
        }
        return;
    }
    switch (soundType) {
        case SoundEnum::Sound:
            audioSource->SetVolume(defaultVolume * AudioSystem::get->Volume_Sound());
            break;
        case SoundEnum::BGM:
            audioSource->SetVolume(defaultVolume * AudioSystem::get->Volume_BGM());
            break;
    }
}
