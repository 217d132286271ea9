#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "backends/headless/RecentLog.h"
#include "backends/media/ClipDurations.h"
#include "backends/media/VoiceClock.h"
#include "backends/media/VoiceTable.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// A virtual mixer: nothing is heard, the latest Play and Stop calls are kept, and a voice plays
// for its clip's length (from the WAV header) divided by its pitch, on the clock Update advances
// while the output is not held.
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
    // Enough for any test to read a scene's worth of calls; a long session stays flat.
    static constexpr std::size_t kKeptCalls = 512;

    struct VoiceState {
        AssetId clip = 0;
        float volume = 1, pitch = 1;
        bool loop = false;
        VoiceClock clock;
    };

    VoiceId CreateVoice() override { return voices_.Create(); }
    void DestroyVoice(VoiceId voice) override { voices_.Erase(voice); }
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
    // Voices keep still while the output is held.
    void Update(double unscaledDelta) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    float MasterVolume() const { return masterVolume_; }

    // Clip length in seconds from its header; 0 (logged once) when unreadable. Thread-safe.
    double Duration(AssetId clip) { return durations_.Seconds(clip); }
    // The last kKeptCalls Play and Stop calls, oldest first.
    const std::deque<Call>& Calls() const { return calls_.Entries(); }
    void ClearCalls() { calls_.Clear(); }
    // Play and Stop calls so far, those no longer kept included.
    std::uint64_t CallCount() const { return calls_.Total(); }
    // A voice's current settings; null when it does not exist.
    const VoiceState* Voice(VoiceId voice) const { return voices_.Find(voice); }
    double Time() const { return time_; }
    int Resets() const { return resets_; }

protected:
    void HoldOutput(bool) override {}

private:
    VoiceTable<VoiceState> voices_;
    RecentLog<Call> calls_{kKeptCalls};
    double time_ = 0;
    AudioConfiguration config_;
    int resets_ = 0;
    float masterVolume_ = 1;
    MissingAssets missing_;
    ClipDurations durations_{missing_};
};

}  // namespace engine
