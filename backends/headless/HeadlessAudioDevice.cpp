#include "backends/headless/HeadlessAudioDevice.h"

#include "backends/sdl/MissingAssets.h"
#include "backends/sdl/WavFile.h"

namespace engine {

VoiceId HeadlessAudioDevice::CreateVoice() {
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, VoiceState{});
    return id;
}

HeadlessAudioDevice::VoiceState* HeadlessAudioDevice::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const HeadlessAudioDevice::VoiceState* HeadlessAudioDevice::Voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

double HeadlessAudioDevice::Duration(AssetId clip) {
    if (clip == 0) return 0;
    {
        std::lock_guard lock(durationsMutex_);
        auto it = durations_.find(clip);
        if (it != durations_.end()) return it->second;
    }
    double seconds = WavFile::ReadDuration(Assets::FullPath(clip));
    if (seconds < 0) {
        MissingAssets::Report(clip, "sound", "missing or not a WAV file");
        seconds = 0;
    }
    std::lock_guard lock(durationsMutex_);
    return durations_.emplace(clip, seconds).first->second;
}

void HeadlessAudioDevice::Play(VoiceId voice, AssetId clip, float volume, float pitch, bool loop) {
    VoiceState* v = Find(voice);
    if (!v) return;
    *v = {clip, volume, pitch, loop, {}};
    v->clock.Start(Duration(clip), pitch, loop);
    calls_.push_back({Call::Op::Play, voice, clip, volume, pitch, loop, time_});
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    VoiceState* v = Find(voice);
    if (!v) return;
    v->clock.playing = false;
    calls_.push_back({Call::Op::Stop, voice, v->clip, v->volume, v->pitch, v->loop, time_});
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (VoiceState* v = Find(voice)) v->volume = volume;
}

void HeadlessAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (VoiceState* v = Find(voice)) v->pitch = v->clock.pitch = pitch;
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (VoiceState* v = Find(voice)) v->loop = v->clock.loop = loop;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) {
    const VoiceState* v = Find(voice);
    return v && v->clock.playing;
}

bool HeadlessAudioDevice::Reset(const AudioConfiguration& config) {
    config_ = config;
    ++resets_;
    for (auto& [id, voice] : voices_) voice.clock.playing = false;
    return true;
}

void HeadlessAudioDevice::Update(double unscaledDelta) {
    time_ += unscaledDelta;
    for (auto& [id, voice] : voices_) voice.clock.Advance(unscaledDelta);
}

}  // namespace engine
