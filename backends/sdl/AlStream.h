#pragma once
#include <AL/al.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "backends/media/WavFile.h"

namespace engine {

// A long clip played from its file through a few OpenAL buffers queued on one source, each
// refilled as soon as it has been played, so only about two seconds of it are held at a time. A
// loop runs from its last frame straight on to its first, as seamless as a whole buffer's.
class AlStream {
public:
    // Seconds queued ahead; the frame loop must come round within this or the sound breaks off.
    static constexpr double kAheadSeconds = 2.0;

    AlStream() = default;
    ~AlStream();
    AlStream(const AlStream&) = delete;
    AlStream& operator=(const AlStream&) = delete;

    // Opens the file (with the current OpenAL context); false when it cannot be streamed.
    bool Open(const std::filesystem::path& path);
    // Plays on SOURCE, which must hold no buffer, from SECONDS into the clip.
    void Start(ALuint source, double seconds, bool loop);
    // Refills what has been played, ends a clip played once at its last frame, and starts the
    // source again if the frames ran dry. Once a frame.
    void Pump();
    void SetLoop(bool loop) { loop_ = loop; }
    // Stops the source and takes the buffers off it.
    void Stop();
    // From Start until a clip played once has been heard to its end, or Stop.
    bool IsPlaying() const;

private:
    static constexpr int kBuffers = 4;
    struct Queued {
        ALuint buffer = 0;
        bool startsPass = false;  // its first frame is the clip's first, after a wrap
    };
    // Fills QUEUED's buffer from the file; false when nothing is left to play.
    bool Fill(Queued& queued);
    // Fills and queues every free buffer while there is more to play.
    void QueueFree();

    WavStream file_;
    std::array<ALuint, kBuffers> buffers_{};
    std::array<Queued, kBuffers> queue_{};  // on the source, oldest first
    int queued_ = 0;
    std::array<ALuint, kBuffers> free_{};
    int freeCount_ = 0;
    std::vector<std::int16_t> scratch_;
    ALuint source_ = 0;
    bool loop_ = false;
    bool ended_ = false;  // a clip played once has had its last frame queued
};

}  // namespace engine
