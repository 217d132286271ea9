#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/object/ManagerOf.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

// Two global volume factors, one for sound effects and one for music, applied by each
// SoundBlock to the volume its source was authored with; and two one-shot fades.
class AudioSystem : public engine::ManagerOf<AudioSystem> {
public:
    // The factor for sources of kind Sound. Writing touches no source until the next
    // UpdateTotalVolume or a SoundBlock's start.
    float Volume_Sound() const { return volumeSound; }
    void SetVolume_Sound(float value) { volumeSound = value; }
    // The factor for sources of kind BGM; same rules.
    float Volume_BGM() const { return volumeBGM; }
    void SetVolume_BGM(float value) { volumeBGM = value; }

    // Applies the factors to every block now, waits one frame and ends.
    engine::Routine Init();
    // Calls UpdateVolume on every SoundBlock of an active object, in creation order.
    void UpdateTotalVolume();
    // Fades the source's volume to _toVolume over _durction seconds of game time, once.
    void EffectVolum(engine::AudioSource& audioSource, float _toVolume, float _durction, engine::Ease _ease);
    // Fades the source's pitch to _toPitch over _durction seconds of game time, once.
    void EffectPitch(engine::AudioSource& audioSource, float _toPitch, float _durction, engine::Ease _ease);

private:
    float volumeSound = 0;
    float volumeBGM = 0;
};
