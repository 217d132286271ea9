#pragma once
#include <cstdint>

#include "engine/platform/Assets.h"

namespace engine {

using VoiceId = std::uint32_t;

enum class SpeakerMode { Mono, Stereo, Quad, Surround, Mode5point1, Mode7point1 };

// The audio output configuration (what the phone engine calls its audio settings).
struct AudioConfiguration {
    int dspBufferSize = 1024;
    SpeakerMode speakerMode = SpeakerMode::Stereo;
    int sampleRate = 44100;
    int numRealVoices = 32;
    int numVirtualVoices = 512;
    bool operator==(const AudioConfiguration&) const = default;
};

// What may hold the output. While anything holds it, every voice stands where it is.
enum class AudioHold : unsigned {
    Window = 1u << 0,            // minimised or hidden (a hidden browser tab)
    FullScreenAdvert = 1u << 1,  // an advert covers the game, as a phone's ad SDK takes the sound
};

// A backend's mixer. Voices are cheap handles; a voice plays one clip at a time.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starts `clip` from its beginning on the voice, replacing what it played.
    virtual void Play(VoiceId voice, AssetId clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) = 0;
    // Decodes ahead of use; safe to call from a worker thread.
    virtual void Preload(AssetId clip) = 0;
    virtual AudioConfiguration GetConfiguration() = 0;
    // Re-opens the output with `config`; voices keep their settings but stop. false (logged) on failure.
    virtual bool Reset(const AudioConfiguration& config) = 0;
    // Once per frame with the real delta (a virtual mixer advances its clock here).
    virtual void Update(double unscaledDelta) = 0;
    // The gain over every voice: the mix's master level. It lasts through Reset.
    virtual void SetMasterVolume(float volume) = 0;

    // Holds the output for REASON, or lets that reason go; once nothing holds it, every voice
    // goes on from where it stood. The output itself pauses, so no voice's settings change.
    void Hold(AudioHold reason, bool held) {
        const bool before = IsHeld();
        const auto bit = static_cast<unsigned>(reason);
        holds_ = held ? holds_ | bit : holds_ & ~bit;
        if (IsHeld() != before) HoldOutput(IsHeld());
    }
    bool IsHeld() const { return holds_ != 0; }
    bool IsHeldBy(AudioHold reason) const { return (holds_ & static_cast<unsigned>(reason)) != 0; }

protected:
    // The output goes from playing to held, or back.
    virtual void HoldOutput(bool hold) = 0;

private:
    unsigned holds_ = 0;
};

}  // namespace engine
