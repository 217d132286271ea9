/*
 * Keeps volume, pitch and loop locally and creates the mixer voice only at the first Play, so a
 * source that never plays holds none. The setters store a value and forward it only when a voice
 * exists; Play passes all of them again, which is how earlier settings reach a new voice.
 * OnDestroy and the destructor both release the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
// Six decimals are all a float carries; the trace stays readable.
double Rounded(float v) {
    // For example, 0.1f widens to about 0.1000000015 and comes back as 0.1.
    return std::round(static_cast<double>(v) * 1e6) / 1e6;
}
}  // namespace

// The voice and device stay at their defaults: with a shared voice id, each source would destroy
// the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      playOnAwake(other.playOnAwake),
      traceAs(other.traceAs),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

VoiceId AudioSource::Voice() {
    if (voice_ == 0) {
        device_ = &engine().backend.Audio();
        voice_ = device_->CreateVoice();
    }
    return voice_;
}

void AudioSource::ReleaseVoice() {
    if (voice_ == 0) return;
    device_->DestroyVoice(voice_);
    // Zeroing the id makes a second call do nothing, so OnDestroy followed by the destructor
    // destroys the voice once.
    voice_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) device_->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::max(pitch, 0.0f);
    if (voice_) device_->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) device_->SetLoop(voice_, loop_);
}

void AudioSource::Play() {
    const VoiceId voice = Voice();
    device_->Play(voice, clip, volume_, pitch_, loop_);
    Trace& trace = engine().trace;
    if (!trace.IsActive()) return;
    if (traceAs == TraceAs::Music)
        trace.Emit("music", {{"op", "play"}, {"pitch", Rounded(pitch_)}, {"volume", Rounded(volume_)}});
    else
        trace.Emit("sound", {{"name", gameObject().name()}});
}

void AudioSource::Stop() {
    if (voice_) device_->Stop(voice_);
    // The stop is traced even when no voice was ever created.
    Trace& trace = engine().trace;
    if (!trace.IsActive()) return;
    if (traceAs == TraceAs::Music)
        trace.Emit("music", {{"op", "stop"}, {"pitch", Rounded(pitch_)}, {"volume", Rounded(volume_)}});
    else
        trace.Emit("sound_stop", {{"name", gameObject().name()}});
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && device_->IsPlaying(voice_);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

}  // namespace engine
