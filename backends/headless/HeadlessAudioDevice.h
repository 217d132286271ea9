#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "backends/sdl/VoiceClock.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// A virtual mixer: nothing is heard, every Play and Stop is recorded, and a voice plays for
// its clip's length (from the WAV header) divided by its pitch, on the clock Update advances.
class HeadlessAudioDevice : public AudioDevice {
public:
    struct Call {
        enum class Op { Play, Stop };
        Op op;
        VoiceId voice;
        AssetId clip;  // the clip playing (or stopped)
        float volume, pitch;
        bool loop;
        double time;  // the mixer clock when called
    };
    struct VoiceState {
        AssetId clip = 0;
        float volume = 1, pitch = 1;
        bool loop = false;
        VoiceClock clock;
    };

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override { voices_.erase(voice); }
    void Play(VoiceId voice, AssetId clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) override;
    void Preload(AssetId clip) override { Duration(clip); }
    AudioConfiguration GetConfiguration() override { return config_; }
    // Keeps the configuration; every voice stops.
    bool Reset(const AudioConfiguration& config) override;
    void Update(double unscaledDelta) override;

    // Clip length in seconds from its header; 0 (logged once) when unreadable. Thread-safe.
    double Duration(AssetId clip);
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // A voice's current settings; null when it does not exist.
    const VoiceState* Voice(VoiceId voice) const;
    double Time() const { return time_; }
    int Resets() const { return resets_; }

private:
    VoiceState* Find(VoiceId voice);

    std::unordered_map<VoiceId, VoiceState> voices_;
    VoiceId nextVoice_ = 1;
    std::vector<Call> calls_;
    double time_ = 0;
    AudioConfiguration config_;
    int resets_ = 0;
    std::mutex durationsMutex_;
    std::unordered_map<AssetId, double> durations_;
};

}  // namespace engine
