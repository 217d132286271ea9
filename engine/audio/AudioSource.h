#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/object/Component.h"
#include "engine/platform/Assets.h"

namespace engine {

// Plays one clip on the backend's mixer. Play always restarts from the clip's start.
class AudioSource : public ComponentOf<AudioSource> {
public:
    // How plays and stops are traced: effects as "sound"/"sound_stop" by object name,
    // the music source as "music" with its pitch and volume.
    enum class TraceAs { Sound, Music };

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AssetId clip = 0;
    bool playOnAwake = false;
    TraceAs traceAs = TraceAs::Sound;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    void Play();
    void Stop();
    bool isPlaying() const;

    void Awake() override;
    void OnDestroy() override;

private:
    VoiceId Voice();
    void ReleaseVoice();
    VoiceId voice_ = 0;
    // The device the voice lives on, kept so that it can be released from the destructor.
    AudioDevice* device_ = nullptr;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false;
};

}  // namespace engine
