#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "backends/sdl/ClipDurations.h"
#include "backends/sdl/VoiceClock.h"
#include "backends/sdl/VoiceTable.h"
#include "backends/sdl/WavFile.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// The mixer over OpenAL Soft: one AL source per playing voice, WAV clips in AL buffers.
// Without an output device it stays silent but keeps time, so the game behaves the same.
class OpenAlAudioDevice : public AudioDevice {
public:
    // Opens the default output; when none opens, logs once and runs silent.
    OpenAlAudioDevice();
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId CreateVoice() override { return voices_.Create(); }
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, AssetId clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) override;
    void Preload(AssetId clip) override;
    AudioConfiguration GetConfiguration() override { return config_; }
    bool Reset(const AudioConfiguration& config) override;
    void Update(double unscaledDelta) override;

    // True when no output device opened (or it was lost in a Reset).
    bool IsSilent() const { return context_ == nullptr; }

private:
    struct Voice {
        ALuint source = 0;  // taken when the voice first plays; 0 when it has none
        AssetId clip = 0;
        float volume = 1, pitch = 1;
        bool loop = false;
        VoiceClock clock;  // used while silent
    };
    // A decoded clip, shared with loader threads.
    struct Decoded {
        bool ok = false;
        std::string error;
        Pcm16 pcm;
    };

    bool OpenContext(const AudioConfiguration& config);
    void CloseContext();
    std::shared_ptr<const Decoded> DecodedClip(AssetId clip);
    ALuint Buffer(AssetId clip);
    ALuint AcquireSource(Voice& voice);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    AudioConfiguration config_;
    VoiceTable<Voice> voices_;
    std::mutex decodedMutex_;
    std::unordered_map<AssetId, std::shared_ptr<const Decoded>> decoded_;
    std::unordered_map<AssetId, ALuint> buffers_;
    ClipDurations durations_;  // for the silent device
    bool warnedBusy_ = false;
};

}  // namespace engine
