/*
 * Walks the whole world to re-apply the global volume factors, and starts plain volume and pitch
 * tweens. The fades write to the source directly, so a later update of a SoundBlock on that source
 * replaces the faded volume.
 */
#include "game/audio/AudioSystem.h"

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/SoundBlock.h"

engine::Routine AudioSystem::Init() {
    UpdateTotalVolume();
    co_await engine::NextFrame{};
}

void AudioSystem::UpdateTotalVolume() {
    for (const engine::GameObject* object : gameObject().world().Objects()) {
        // Blocks on inactive objects keep their old volume until their own Start or a later update
        // reaches them.
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (auto* block = dynamic_cast<SoundBlock*>(component.get())) block->UpdateVolume();
    }
}

void AudioSystem::EffectVolum(engine::AudioSource& audioSource, float _toVolume, float _durction,
                              engine::Ease _ease) {
    engine::Tweens::Volume(audioSource, _toVolume, _durction).SetEase(_ease);
}

void AudioSystem::EffectPitch(engine::AudioSource& audioSource, float _toPitch, float _durction,
                              engine::Ease _ease) {
    engine::Tweens::Pitch(audioSource, _toPitch, _durction).SetEase(_ease);
}
