#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// Which global factor of AudioSystem a SoundBlock applies.
enum class SoundEnum { Sound = 0, BGM = 1 };

// Sits beside an audio source and sets its volume to the authored volume times the
// matching global factor, so repeated updates never compound.
class SoundBlock : public engine::ComponentOf<SoundBlock> {
public:
    SoundEnum soundType = SoundEnum::Sound;
    // The source's volume when this component was created.
    float defaultVolume = 0;
    // The audio source on the same object, found when this component was created.
    engine::Ref<engine::AudioSource> audioSource;

    // defaultVolume times the factor of soundType; an unknown kind leaves the source as it is.
    void UpdateVolume();

    void Awake() override;
    void Start() override;
    void CheckLinks(engine::LinkCheck& check) const override;
};
