/*
 * Captures the source's volume once in Awake and derives every later volume from that capture:
 * with 0.8 captured and a factor of 0.5 the source gets 0.4, however often the update runs.
 */
#include "game/audio/SoundBlock.h"

#include "engine/object/GameObject.h"
#include "engine/object/LinkCheck.h"
#include "game/audio/AudioSystem.h"

void SoundBlock::Awake() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (audioSource) defaultVolume = audioSource->volume();
}

void SoundBlock::Start() {
    UpdateVolume();
}

// Needs the AudioSystem instance and a source found in Awake.
void SoundBlock::UpdateVolume() {
    const AudioSystem& system = AudioSystem::Instance();
    switch (soundType) {
        case SoundEnum::Sound:
            audioSource->SetVolume(defaultVolume * system.Volume_Sound());
            break;
        case SoundEnum::BGM:
            audioSource->SetVolume(defaultVolume * system.Volume_BGM());
            break;
    }
}

void SoundBlock::CheckLinks(engine::LinkCheck& check) const {
    check.Need(gameObject().GetComponent<engine::AudioSource>() != nullptr, "AudioSource on its object");
}
