#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "backends/media/ClipDurations.h"
#include "backends/media/VoiceClock.h"
#include "backends/media/VoiceTable.h"
#include "backends/media/WavFile.h"
#include "backends/sdl/AlStream.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// The mixer over OpenAL Soft: one AL source per playing voice. A short clip is decoded once
// into an AL buffer (the decoded copy let go as soon as OpenAL holds it); a long one, the
// music, is streamed from its file (AlStream).
// Without an output device it stays silent but keeps time, so the game behaves the same.
// The output is opened on a worker thread once the first frame is shown (opening it loads a
// sound server's client libraries, which the first frame should not wait for); until then
// voices keep time, and when it opens they go on from where they are, or are dropped with a
// log line if they were short sounds started too long before.
class OpenAlAudioDevice : public AudioDevice {
public:
    // Starts silent; the output named OUTPUT (OpenAL's device name; empty: the default) is
    // opened after the first Update. When none opens, logs once and stays silent, keeping no
    // decoded clip.
    explicit OpenAlAudioDevice(std::string output = {});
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

    // True while no output device is open: not yet, or none opened (or it was lost in a Reset).
    bool IsSilent() const { return context_ == nullptr; }
    // Blocks until the output has been opened or found missing, and takes it up.
    void WaitUntilOpen();
    // The listener's gain, set again on every context this device opens.
    void SetMasterVolume(float volume) override;
    // Bytes of decoded samples held outside OpenAL: clips decoded ahead and not yet uploaded.
    std::size_t HeldPcmBytes();

    // A clip whose file comes after the start (a browser page makes the sounds once the game
    // shows): until it Arrives, playing it sounds nothing and reports nothing, and a loop asked
    // for meanwhile counts as playing and starts when the clip arrives, if it is still wanted.
    void ExpectLater(AssetId clip);
    void Arrived(AssetId clip);

protected:
    // The device pauses where it is; an output that opens while held opens paused.
    void HoldOutput(bool hold) override;

private:
    struct Voice {
        ALuint source = 0;  // taken when the voice first plays; 0 when it has none
        AssetId clip = 0;
        float volume = 1, pitch = 1;
        bool loop = false;
        bool waiting = false;              // a loop on a clip that has not arrived yet
        VoiceClock clock;                  // used while silent
        std::unique_ptr<AlStream> stream;  // a long clip playing from its file
    };
    // A decoded clip, shared with loader threads until it is in an AL buffer.
    struct Decoded {
        bool ok = false;
        std::string error;
        Pcm16 pcm;
    };

    bool OpenContext(const AudioConfiguration& config);
    static ALCcontext* CreateContext(ALCdevice* device, const AudioConfiguration& config);
    void CloseContext();
    void StartOpening();
    // Main thread: takes up what the worker opened and starts the voices that are still due.
    void TakeOpened();
    void Resume(Voice& voice);
    // Starts the voice's clip on it from SECONDS in, streamed or from its buffer.
    void Start(Voice& voice, double seconds);
    std::shared_ptr<const Decoded> DecodedClip(AssetId clip);
    ALuint Buffer(AssetId clip);
    // Puts what was decoded ahead into AL buffers and lets the copies go.
    void UploadDecoded();
    // True for a clip long enough to stream that can be read a piece at a time.
    bool Streamed(AssetId clip);
    ALuint AcquireSource(Voice& voice);
    bool Coming(AssetId clip);

    std::string output_;
    std::atomic<bool> silentForGood_{false};  // no output opened: nothing is decoded
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    AudioConfiguration config_;
    VoiceTable<Voice> voices_;
    std::mutex decodedMutex_;
    std::unordered_map<AssetId, std::shared_ptr<const Decoded>> decoded_;  // not yet uploaded
    std::unordered_set<AssetId> uploaded_;  // in buffers_; guarded by decodedMutex_
    std::atomic<bool> decodedWaiting_{false};
    std::unordered_map<AssetId, ALuint> buffers_;
    std::unordered_map<AssetId, bool> streamed_;
    MissingAssets missing_;
    ClipDurations durations_{missing_};   // for the silent device
    std::unordered_set<AssetId> coming_;  // guarded by decodedMutex_
    bool warnedBusy_ = false;
    int updates_ = 0;
    bool opening_ = false;
    float masterVolume_ = 1;
    // The opening, owned and joined here: the worker writes opened*, then sets opened_.
    std::thread opener_;
    std::atomic<bool> opened_{false};
    ALCdevice* openedDevice_ = nullptr;
    ALCcontext* openedContext_ = nullptr;
};

}  // namespace engine
