#include "backends/sdl/OpenAlAudioDevice.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "backends/sdl/AlExtensions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

// OpenAL wants a pitch above zero; past 10 OpenAL Soft clamps anyway.
float AlPitch(float pitch) {
    return std::clamp(pitch, 0.01f, 10.0f);
}
float AlGain(float volume) {
    return std::max(volume, 0.0f);
}

}  // namespace

OpenAlAudioDevice::OpenAlAudioDevice() = default;

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // An output that was never asked for is not opened just to be closed.
    if (opening_) WaitUntilOpen();
    CloseContext();
    if (device_) alcCloseDevice(device_);
}

void OpenAlAudioDevice::StartOpening() {
    opening_ = true;
    const AudioConfiguration config = config_;
    const auto open = [this, config] {
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? CreateContext(device, config) : nullptr;
        if (device && !context) {
            alcCloseDevice(device);
            device = nullptr;
        }
        openedDevice_ = device;
        openedContext_ = context;
        opened_.store(true, std::memory_order_release);
    };
    if (!ThreadsAllowed()) {
        open();
        return;
    }
    try {
        opener_ = std::thread(open);
    } catch (const std::system_error&) {
        open();  // no thread to be had: open it here
    }
}

void OpenAlAudioDevice::WaitUntilOpen() {
    if (!opening_) StartOpening();
    if (opener_.joinable()) opener_.join();
    TakeOpened();
}

void OpenAlAudioDevice::TakeOpened() {
    if (!opened_.exchange(false, std::memory_order_acquire)) return;
    if (opener_.joinable()) opener_.join();
    device_ = openedDevice_;
    context_ = openedContext_;
    if (context_ && !alcMakeContextCurrent(context_)) {
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (!context_) {
        Log::Warning("no audio device; sound is silent");
        if (device_) alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    if (config_.speakerMode != SpeakerMode::Stereo) Log::Debug("Audio output stays stereo on this device");
    alListenerf(AL_GAIN, masterVolume_);
    for (auto& [id, voice] : voices_) Resume(voice);
    if (IsHeld()) HoldOutput(true);
}

void OpenAlAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = AlGain(volume);
    if (context_) alListenerf(AL_GAIN, masterVolume_);
}

void OpenAlAudioDevice::HoldOutput(bool hold) {
    if (!device_ || !alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) return;
    void* const call = alcGetProcAddress(device_, hold ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT");
    // Both calls have the same signature.
    if (call) reinterpret_cast<LPALCDEVICEPAUSESOFT>(call)(device_);
}

// A voice that kept time while the output was not open goes on from where it is; a short
// sound that would start noticeably late is dropped instead.
void OpenAlAudioDevice::Resume(Voice& voice) {
    if (!voice.clock.playing) return;
    constexpr double kStale = 0.15;
    if (!voice.loop && voice.clock.position > kStale) {
        Log::Debug("A sound ({}) was dropped: the audio output opened {:.2f} s after it started",
                   Assets::Path(voice.clip), voice.clock.position);
        return;
    }
    const ALuint buffer = voice.clip ? Buffer(voice.clip) : 0;
    const ALuint source = buffer ? AcquireSource(voice) : 0;
    if (!source) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, AlGain(voice.volume));
    alSourcef(source, AL_PITCH, AlPitch(voice.pitch));
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(voice.clock.position));
    alSourcePlay(source);
}

ALCcontext* OpenAlAudioDevice::CreateContext(ALCdevice* device, const AudioConfiguration& config) {
    std::vector<ALCint> attributes = {
        ALC_FREQUENCY,      std::max(config.sampleRate, 8000),
        ALC_MONO_SOURCES,   std::max(config.numRealVoices, 1),
        ALC_STEREO_SOURCES, std::max(config.numRealVoices / 4, 4),
    };
#ifndef __EMSCRIPTEN__
    // The browser's OpenAL mixes on its own clock and refuses a context that asks for a refresh rate.
    attributes.insert(attributes.end(),
                      {ALC_REFRESH, std::max(config.sampleRate / std::max(config.dspBufferSize, 1), 1)});
#endif
    // Plain stereo: this OpenAL has no output-mode control, so no other speaker layout is set.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    attributes.push_back(0);
    return alcCreateContext(device, attributes.data());
}

bool OpenAlAudioDevice::OpenContext(const AudioConfiguration& config) {
    context_ = CreateContext(device_, config);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    if (config.speakerMode != SpeakerMode::Stereo) Log::Debug("Audio output stays stereo on this device");
    alListenerf(AL_GAIN, masterVolume_);
    return true;
}

void OpenAlAudioDevice::CloseContext() {
    if (!context_) return;
    for (auto& [id, voice] : voices_) {
        if (voice.source) alDeleteSources(1, &voice.source);
        voice.source = 0;
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    if (v->source) {
        alSourceStop(v->source);
        alDeleteSources(1, &v->source);
    }
    voices_.Erase(voice);
}

std::shared_ptr<const OpenAlAudioDevice::Decoded> OpenAlAudioDevice::DecodedClip(AssetId clip) {
    {
        std::lock_guard lock(decodedMutex_);
        auto it = decoded_.find(clip);
        if (it != decoded_.end()) return it->second;
    }
    auto fresh = std::make_shared<Decoded>();
    fresh->ok = WavFile::Decode(Assets::FullPath(clip), fresh->pcm, fresh->error);
    std::lock_guard lock(decodedMutex_);
    return decoded_.try_emplace(clip, std::move(fresh)).first->second;
}

void OpenAlAudioDevice::Preload(AssetId clip) {
    if (clip != 0 && !Coming(clip)) DecodedClip(clip);
}

bool OpenAlAudioDevice::Coming(AssetId clip) {
    std::lock_guard lock(decodedMutex_);
    return coming_.contains(clip);
}

void OpenAlAudioDevice::ExpectLater(AssetId clip) {
    std::lock_guard lock(decodedMutex_);
    coming_.insert(clip);
}

void OpenAlAudioDevice::Arrived(AssetId clip) {
    {
        std::lock_guard lock(decodedMutex_);
        if (coming_.erase(clip) == 0) return;
    }
    for (auto& [id, voice] : voices_)
        if (voice.waiting && voice.clip == clip) Play(id, clip, voice.volume, voice.pitch, voice.loop);
}

ALuint OpenAlAudioDevice::Buffer(AssetId clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    const auto decoded = DecodedClip(clip);
    ALuint buffer = 0;
    if (!decoded->ok) {
        missing_.Report(clip, "sound", decoded->error);
    } else {
        alGetError();
        alGenBuffers(1, &buffer);
        const ALenum format = decoded->pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, decoded->pcm.samples.data(),
                     static_cast<ALsizei>(decoded->pcm.samples.size() * sizeof(std::int16_t)),
                     decoded->pcm.rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
            missing_.Report(clip, "sound", "OpenAL refused its data");
        }
    }
    buffers_.emplace(clip, buffer);
    return buffer;
}

ALuint OpenAlAudioDevice::AcquireSource(Voice& voice) {
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() == AL_NO_ERROR) return voice.source;
    voice.source = 0;
    // Every real voice is taken: reuse the source of a voice that has finished.
    for (auto& [id, other] : voices_) {
        if (!other.source) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(other.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) continue;
        std::swap(voice.source, other.source);
        return voice.source;
    }
    if (!warnedBusy_) Log::Warning("Every audio voice is busy; a sound was dropped");
    warnedBusy_ = true;
    return 0;
}

void OpenAlAudioDevice::Play(VoiceId voice, AssetId clip, float volume, float pitch, bool loop) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->clip = clip;
    v->volume = volume;
    v->pitch = pitch;
    v->loop = loop;
    v->waiting = false;
    if (clip != 0 && Coming(clip)) {
        v->waiting = loop;
        v->clock.playing = false;
        if (v->source) alSourceStop(v->source);
        return;
    }
    if (IsSilent()) {
        v->clock.Start(durations_.Seconds(clip), pitch, loop);
        return;
    }
    const ALuint buffer = clip ? Buffer(clip) : 0;
    if (v->source) {
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
    }
    if (!buffer) return;
    const ALuint source = v->source ? v->source : AcquireSource(*v);
    if (!source) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, AlGain(volume));
    alSourcef(source, AL_PITCH, AlPitch(pitch));
    alSourceRewind(source);
    alSourcePlay(source);
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->clock.playing = false;
    v->waiting = false;
    if (v->source) alSourceStop(v->source);
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->volume = volume;
    if (v->source) alSourcef(v->source, AL_GAIN, AlGain(volume));
}

void OpenAlAudioDevice::SetPitch(VoiceId voice, float pitch) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->pitch = pitch;
    v->clock.pitch = pitch;
    if (v->source) alSourcef(v->source, AL_PITCH, AlPitch(pitch));
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->loop = loop;
    v->clock.loop = loop;
    if (!loop) v->waiting = false;
    if (v->source) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return false;
    if (v->waiting) return true;
    if (IsSilent()) return v->clock.playing;
    if (!v->source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool OpenAlAudioDevice::Reset(const AudioConfiguration& config) {
    WaitUntilOpen();
    for (auto& [id, voice] : voices_) {
        voice.clock.playing = false;
        voice.waiting = false;
    }
    if (!device_) {
        config_ = config;
        return true;
    }
    CloseContext();
    if (OpenContext(config)) {
        config_ = config;
        return true;
    }
    Log::Error("Cannot reopen audio output at {} Hz with {} voices: {}", config.sampleRate,
               config.numRealVoices, alcGetError(device_));
    if (!OpenContext(config_)) Log::Warning("no audio device; sound is silent");
    return false;
}

void OpenAlAudioDevice::Update(double unscaledDelta) {
    // The first Update comes before the first frame is shown; the output opens after it.
    if (!opening_ && ++updates_ == 2) StartOpening();
    TakeOpened();
    if (!IsSilent() || IsHeld()) return;
    for (auto& [id, voice] : voices_) voice.clock.Advance(unscaledDelta);
}

}  // namespace engine
