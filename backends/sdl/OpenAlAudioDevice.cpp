/*
 * Plays voices through OpenAL sources once an output is open, and counts their time with clocks
 * while there is none. An opening fills a device and a context, which the main thread adopts in
 * TakeOpened before it restarts the voices still due. Play leads to Start, which streams a long
 * clip from its file or attaches a buffer shared by clip. Clips decoded ahead wait in a map under
 * a mutex until Update uploads them. Update must be called regularly: it triggers the opening,
 * takes it up, feeds the streams and moves the silent clocks.
 */
#include "backends/sdl/OpenAlAudioDevice.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "backends/sdl/AlDrivers.h"
#include "backends/sdl/AlExtensions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

// OpenAL wants a pitch above zero; past 10 OpenAL Soft clamps anyway.
float AlPitch(float pitch) {
    return std::clamp(pitch, 0.01f, 10.0f);
}
// OpenAL rejects a negative gain, so it becomes 0; there is no upper limit here.
float AlGain(float volume) {
    return std::max(volume, 0.0f);
}

// Past this a clip is streamed from its file rather than held whole: only the music is as long.
constexpr double kStreamAfterSeconds = 4.0;

// Reads only the layout, not the samples, and touches no member, so Preload can call it without a
// lock. An unreadable file, another sample format or a clip of exactly 4 s gives false and goes
// the way of whole decoding, which carries the error text.
bool Streamable(AssetId clip) {
    std::ifstream file(Assets::FullPath(clip), std::ios::binary);
    WavLayout layout;
    return WavFile::ReadLayout(file, layout) && layout.IsPlain16() && layout.Seconds() > kStreamAfterSeconds;
}

// Stops what the voice plays and takes its clip off its source.
void Halt(ALuint source) {
    if (!source) return;
    alSourceStop(source);
    // OpenAL refuses to change the buffer of a playing source, hence the stop first.
    alSourcei(source, AL_BUFFER, 0);
}

}  // namespace

OpenAlAudioDevice::OpenAlAudioDevice(std::string output) : output_(std::move(output)) {}

// A pending opening is taken up first: that joins the worker and puts its handles in device_ and
// context_, where the lines below find them. The context goes before the device, which OpenAL will
// not close while it still has one.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    // An output that was never asked for is not opened just to be closed.
    if (opening_) WaitUntilOpen();
    CloseContext();
    if (device_) alcCloseDevice(device_);
}

void OpenAlAudioDevice::StartOpening() {
    opening_ = true;
    // The worker gets its own copy, so it does not read config_ while the main thread uses it.
    const AudioConfiguration config = config_;
    const auto open = [this, config] {
        ALCdevice* device = alcOpenDevice(output_.empty() ? nullptr : output_.c_str());
        ALCcontext* context = device ? CreateContext(device, config) : nullptr;
        // Leaves either both handles set or both null, so TakeOpened can judge the result by the
        // context.
        if (device && !context) {
            alcCloseDevice(device);
            device = nullptr;
        }
        openedDevice_ = device;
        openedContext_ = context;
        // Released after both handles are written; the acquiring exchange in TakeOpened therefore
        // sees them complete.
        opened_.store(true, std::memory_order_release);
    };
    // Without threads the opening blocks here, but its result is still left for TakeOpened to
    // adopt.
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

// Once the output has been taken up, a further call does nothing: there is no thread to join and
// opened_ is already false.
void OpenAlAudioDevice::WaitUntilOpen() {
    if (!opening_) StartOpening();
    if (opener_.joinable()) opener_.join();
    TakeOpened();
}

void OpenAlAudioDevice::TakeOpened() {
    // The exchange lets one opening be adopted once; on other frames this returns at once.
    if (!opened_.exchange(false, std::memory_order_acquire)) return;
    // Hardly waits: setting opened_ is the last thing the worker does.
    if (opener_.joinable()) opener_.join();
    AlDrivers::Forget();  // OpenAL has read its configuration by now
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
        // Silent for good (a Reset opens no device): the clips' lengths are all it needs.
        silentForGood_.store(true, std::memory_order_relaxed);
        // The flag is set before the lock is taken. A loader that stored its copy earlier has it
        // cleared here, and one that gets the lock later sees the flag and stores nothing.
        std::lock_guard lock(decodedMutex_);
        decoded_.clear();
        return;
    }
    if (config_.speakerMode != SpeakerMode::Stereo) Log::Debug("Audio output stays stereo on this device");
    alListenerf(AL_GAIN, masterVolume_);
    for (auto& [id, voice] : voices_) Resume(voice);
    if (IsHeld()) HoldOutput(true);
}

void OpenAlAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = AlGain(volume);
    // Without a context the value is only kept; TakeOpened and OpenContext apply it later.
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
    // With the output opening 0.4 s after both began, a single sound is dropped while a loop goes
    // on from 0.4 s. A single sound only 0.1 s old starts from 0.1 s.
    if (!voice.loop && voice.clock.position > kStale) {
        Log::Debug("A sound ({}) was dropped: the audio output opened {:.2f} s after it started",
                   Assets::Path(voice.clip), voice.clock.position);
        return;
    }
    Start(voice, voice.clock.position);
}

void OpenAlAudioDevice::Start(Voice& voice, double seconds) {
    // The old stream goes before its source is halted and given something else to play.
    voice.stream.reset();
    Halt(voice.source);
    if (!voice.clip) return;
    std::unique_ptr<AlStream> stream;
    if (Streamed(voice.clip)) {
        stream = std::make_unique<AlStream>();
        // A file that will not open as a stream falls back to the buffer, where a failure is
        // reported.
        if (!stream->Open(Assets::FullPath(voice.clip))) stream.reset();
    }
    const ALuint buffer = stream ? 0 : Buffer(voice.clip);
    if (!stream && !buffer) return;
    // A voice keeps its source between plays, so one is acquired only when it has none.
    const ALuint source = voice.source ? voice.source : AcquireSource(voice);
    if (!source) return;
    alSourcef(source, AL_GAIN, AlGain(voice.volume));
    alSourcef(source, AL_PITCH, AlPitch(voice.pitch));
    if (stream) {
        alSourcei(source, AL_LOOPING, AL_FALSE);  // the stream does the looping
        stream->Start(source, seconds, voice.loop);
        voice.stream = std::move(stream);
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    alSourceRewind(source);
    // Set between the rewind and the play, so the source begins at this offset instead of jumping
    // to it.
    if (seconds > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    alSourcePlay(source);
}

// Static because the worker runs it too: all it needs comes in as arguments. With 32 voices it
// asks for 32 mono and 8 stereo sources; with 8 voices the stereo count is held at 4 instead of 2.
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
    // No effects are used: every voice OpenAL Soft makes (it makes 256) would carry the state
    // of two effect sends for nothing, three quarters of a megabyte in all.
    attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
#endif
    // Plain stereo: this OpenAL has no output-mode control, so no other speaker layout is set.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    // OpenAL reads pairs until it meets a zero, so this must stay last.
    attributes.push_back(0);
    return alcCreateContext(device, attributes.data());
}

// Opens a context on the device already held, for Reset. On failure context_ is null, which makes
// the whole device count as silent.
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

// Voices keep their ids, clips and settings and lose only their sources. Sources go before
// buffers, since OpenAL will not delete a buffer still attached to one.
void OpenAlAudioDevice::CloseContext() {
    if (!context_) return;
    for (auto& [id, voice] : voices_) {
        voice.stream.reset();
        if (voice.source) alDeleteSources(1, &voice.source);
        voice.source = 0;
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    buffers_.clear();
    std::lock_guard lock(decodedMutex_);
    // The buffers are gone, so these clips must count as not uploaded or Preload would skip them
    // from now on.
    uploaded_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->stream.reset();
    if (v->source) {
        alSourceStop(v->source);
        alDeleteSources(1, &v->source);
    }
    voices_.Erase(voice);
}

// Decodes outside the lock, so a long decode does not hold up other threads. Two threads may then
// decode the same clip; the first copy stored wins and both get that one. A failed decode is
// stored as well, with its error.
std::shared_ptr<const OpenAlAudioDevice::Decoded> OpenAlAudioDevice::DecodedClip(AssetId clip) {
    {
        std::lock_guard lock(decodedMutex_);
        auto it = decoded_.find(clip);
        if (it != decoded_.end()) return it->second;
    }
    auto fresh = std::make_shared<Decoded>();
    fresh->ok = WavFile::Decode(Assets::FullPath(clip), fresh->pcm, fresh->error);
    std::lock_guard lock(decodedMutex_);
    // Uploaded meanwhile by the main thread, or no output will take it: this copy is not needed.
    if (uploaded_.contains(clip) || silentForGood_.load(std::memory_order_relaxed)) return fresh;
    const auto [it, added] = decoded_.try_emplace(clip, std::move(fresh));
    // Set after the clip is in the map; Update reads it to learn that an upload is due.
    if (added) decodedWaiting_.store(true, std::memory_order_release);
    return it->second;
}

void OpenAlAudioDevice::Preload(AssetId clip) {
    // A clip still to come is not read, as its failed decode would be kept and found again after
    // it arrives.
    if (clip == 0 || Coming(clip) || silentForGood_.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard lock(decodedMutex_);
        if (uploaded_.contains(clip)) return;
    }
    // Asks Streamable and not Streamed, whose cache has no lock.
    if (!Streamable(clip)) DecodedClip(clip);
}

std::size_t OpenAlAudioDevice::HeldPcmBytes() {
    std::lock_guard lock(decodedMutex_);
    std::size_t bytes = 0;
    for (const auto& [clip, decoded] : decoded_) bytes += decoded->pcm.samples.size() * sizeof(std::int16_t);
    return bytes;
}

bool OpenAlAudioDevice::Streamed(AssetId clip) {
    auto it = streamed_.find(clip);
    // The file's layout is read once per clip; later plays use the kept answer.
    if (it == streamed_.end()) it = streamed_.emplace(clip, Streamable(clip)).first;
    return it->second;
}

void OpenAlAudioDevice::UploadDecoded() {
    // Cleared before the map is read: a clip added after the scan raises it again and is picked up
    // by the next Update.
    decodedWaiting_.store(false, std::memory_order_relaxed);
    std::vector<AssetId> ready;
    {
        std::lock_guard lock(decodedMutex_);
        // A clip that did not decode is reported when it is played, as one never preloaded is.
        for (const auto& [clip, decoded] : decoded_)
            if (decoded->ok) ready.push_back(clip);
    }
    // Done from a list after unlocking, because Buffer takes the same mutex and erases from
    // decoded_.
    for (const AssetId clip : ready) Buffer(clip);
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
        // The clip must leave the set, and the lock be released, before Play below, which asks
        // Coming. A clip nobody expected changes nothing.
        if (coming_.erase(clip) == 0) return;
    }
    for (auto& [id, voice] : voices_)
        if (voice.waiting && voice.clip == clip) Play(id, clip, voice.volume, voice.pitch, voice.loop);
}

// Gives the clip's buffer, made on first use, or 0 on failure. The 0 is kept too, so a bad clip is
// neither decoded nor reported again until the context is closed.
ALuint OpenAlAudioDevice::Buffer(AssetId clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    const auto decoded = DecodedClip(clip);
    ALuint buffer = 0;
    if (!decoded->ok) {
        missing_.Report(clip, "sound", decoded->error);
    } else {
        // Drops an older error, so the check below speaks only of this upload.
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
    std::lock_guard lock(decodedMutex_);
    // Both sets change under one lock, so a loader finds the clip either still decoded or already
    // uploaded. The local pointer keeps the samples alive until the return.
    decoded_.erase(clip);
    uploaded_.insert(clip);
    return buffer;
}

// Expects a voice without a source, and leaves it with a new one, one taken over, or 0.
ALuint OpenAlAudioDevice::AcquireSource(Voice& voice) {
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() == AL_NO_ERROR) return voice.source;
    voice.source = 0;
    // Every real voice is taken: reuse the source of a voice that has finished.
    for (auto& [id, other] : voices_) {
        if (!other.source) continue;
        if (other.stream) {
            if (other.stream->IsPlaying()) continue;
            other.stream.reset();
        } else {
            ALint state = AL_STOPPED;
            alGetSourcei(other.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || state == AL_PAUSED) continue;
        }
        // The finished voice is left with 0 and acquires a source again when it next plays.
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
    // Kept before any early return, since Arrived and Resume start the voice from these fields.
    v->clip = clip;
    v->volume = volume;
    v->pitch = pitch;
    v->loop = loop;
    v->waiting = false;
    if (clip != 0 && Coming(clip)) {
        // A loop is remembered for Arrived; a single sound is let go, as it would come too late.
        v->waiting = loop;
        v->clock.playing = false;
        v->stream.reset();
        if (v->source) alSourceStop(v->source);
        return;
    }
    if (IsSilent()) {
        v->clock.Start(durations_.Seconds(clip), pitch, loop);
        return;
    }
    Start(*v, 0);
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->clock.playing = false;
    v->waiting = false;
    v->stream.reset();
    // The source stays with the voice for its next play.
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
    // The clock gets the pitch as given; only the source gets the clamped one.
    v->clock.pitch = pitch;
    if (v->source) alSourcef(v->source, AL_PITCH, AlPitch(pitch));
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->loop = loop;
    v->clock.loop = loop;
    // A voice waiting for its clip does so only as a loop, so turning looping off gives up the
    // wait.
    if (!loop) v->waiting = false;
    if (v->stream)
        v->stream->SetLoop(loop);
    else if (v->source)
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return false;
    // Asked before the clock, which Play stopped when it set the voice waiting.
    if (v->waiting) return true;
    if (IsSilent()) return v->clock.playing;
    if (v->stream) return v->stream->IsPlaying();
    if (!v->source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Stops every voice, whatever the outcome. Without a device the new settings are simply recorded
// and it succeeds.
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
        // Replaced only after success, so the old settings remain for the second attempt below.
        config_ = config;
        return true;
    }
    Log::Error("Cannot reopen audio output at {} Hz with {} voices: {}", config.sampleRate,
               config.numRealVoices, alcGetError(device_));
    if (!OpenContext(config_)) Log::Warning("no audio device; sound is silent");
    // False even when the old settings opened again, because the requested ones did not take
    // effect.
    return false;
}

void OpenAlAudioDevice::Update(double unscaledDelta) {
    // The first Update comes before the first frame is shown; the output opens after it.
    if (!opening_ && ++updates_ == 2) StartOpening();
    TakeOpened();
    if (!IsSilent()) {
        if (decodedWaiting_.load(std::memory_order_acquire)) UploadDecoded();
        for (auto& [id, voice] : voices_)
            if (voice.stream) voice.stream->Pump();
        return;
    }
    // Held clocks stand still, as a paused device does.
    if (IsHeld()) return;
    for (auto& [id, voice] : voices_) voice.clock.Advance(unscaledDelta);
}

}  // namespace engine
