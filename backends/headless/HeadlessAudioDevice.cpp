/*
 * Keeps each voice as stored settings and a virtual clock instead of making sound. Play refills a
 * voice and starts its clock from the clip's length, the setters pass pitch and loop on to the
 * running clock, and Update moves time on. Play and Stop on a known voice are logged with the
 * mixer time; the setters and Reset log nothing.
 */
#include "backends/headless/HeadlessAudioDevice.h"

namespace engine {

void HeadlessAudioDevice::Play(VoiceId voice, AssetId clip, float volume, float pitch, bool loop) {
    VoiceState* v = voices_.Find(voice);
    if (!v) return;
    *v = {clip, volume, pitch, loop, {}};
    v->clock.Start(Duration(clip), pitch, loop);
    calls_.Add({Call::Op::Play, voice, clip, volume, pitch, loop, time_});
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    VoiceState* v = voices_.Find(voice);
    if (!v) return;
    v->clock.playing = false;
    calls_.Add({Call::Op::Stop, voice, v->clip, v->volume, v->pitch, v->loop, time_});
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (VoiceState* v = voices_.Find(voice)) v->volume = volume;
}

void HeadlessAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (VoiceState* v = voices_.Find(voice)) v->pitch = v->clock.pitch = pitch;
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (VoiceState* v = voices_.Find(voice)) v->loop = v->clock.loop = loop;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) {
    const VoiceState* v = voices_.Find(voice);
    return v && v->clock.playing;
}

bool HeadlessAudioDevice::Reset(const AudioConfiguration& config) {
    config_ = config;
    ++resets_;
    for (auto& [id, voice] : voices_) voice.clock.playing = false;
    return true;
}

void HeadlessAudioDevice::Update(double unscaledDelta) {
    // Mixer time runs on even while the output is held, so logged call times still advance; only
    // the voice clocks freeze.
    time_ += unscaledDelta;
    if (IsHeld()) return;
    for (auto& [id, voice] : voices_) voice.clock.Advance(unscaledDelta);
}

}  // namespace engine
