/*
 * Streams a clip by moving its buffers between a free list and the source's queue. Open must
 * succeed first, since it makes the buffers and sizes the scratch space. Start seeks, fills and
 * plays; Pump then takes back played buffers, has them refilled through Fill and restarts a source
 * that ran dry. While a source is set, free_ and queue_ together account for the buffers, and
 * ended_ stops the filling.
 */
#include "backends/sdl/AlStream.h"

#include <algorithm>
#include <cmath>

namespace engine {

AlStream::~AlStream() {
    Stop();
    if (buffers_[0]) alDeleteBuffers(kBuffers, buffers_.data());
}

bool AlStream::Open(const std::filesystem::path& path) {
    if (!file_.Open(path) || file_.Frames() == 0) return false;
    // Clears any earlier error, so that the check below speaks for alGenBuffers alone.
    alGetError();
    alGenBuffers(kBuffers, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        buffers_.fill(0);
        return false;
    }
    free_ = buffers_;
    freeCount_ = kBuffers;
    // Each buffer holds its share of the time ahead: at 44100 Hz, 44100 * 2 / 4 = 22050 frames, or
    // 44100 samples in stereo.
    const auto chunkFrames =
        static_cast<std::size_t>(std::ceil(file_.Layout().rate * kAheadSeconds / kBuffers));
    scratch_.resize(chunkFrames * static_cast<std::size_t>(file_.Layout().channels));
    return true;
}

void AlStream::Start(ALuint source, double seconds, bool loop) {
    Stop();
    source_ = source;
    loop_ = loop;
    ended_ = false;
    auto frame = static_cast<std::uint64_t>(std::max(seconds, 0.0) * file_.Layout().rate);
    // A loop may start past its end: frame 250000 of a 100000-frame clip becomes 50000. Open
    // refuses an empty clip, so the divisor is not zero.
    if (loop) frame %= file_.Frames();
    file_.Seek(frame);
    QueueFree();
    alSourcePlay(source_);
}

bool AlStream::Fill(Queued& queued) {
    queued.startsPass = false;
    if (file_.Position() >= file_.Frames()) {
        if (!loop_) {
            ended_ = true;
            return false;
        }
        file_.Seek(0);
        queued.startsPass = true;
    }
    const std::size_t channels = static_cast<std::size_t>(file_.Layout().channels);
    // A buffer stops at the clip's last frame, so a pass always ends between two buffers.
    const std::size_t got = file_.Read(scratch_.data(), scratch_.size() / channels);
    if (got == 0) {
        ended_ = true;  // the file could not be read on
        return false;
    }
    alBufferData(queued.buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(got * channels * sizeof(std::int16_t)), file_.Layout().rate);
    return true;
}

void AlStream::QueueFree() {
    while (freeCount_ > 0 && !ended_) {
        // The buffer leaves the free list only once Fill has succeeded; otherwise it stays there
        // for a later try.
        Queued next{free_[freeCount_ - 1], false};
        if (!Fill(next)) break;
        --freeCount_;
        alSourceQueueBuffers(source_, 1, &next.buffer);
        queue_[queued_++] = next;
    }
}

void AlStream::Pump() {
    if (!source_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL hands back the oldest buffers first, so the front of queue_ is removed and the rest
    // move down to match.
    for (; processed > 0 && queued_ > 0; --processed) {
        alSourceUnqueueBuffers(source_, 1, &queue_[0].buffer);
        free_[freeCount_++] = queue_[0].buffer;
        std::move(queue_.begin() + 1, queue_.begin() + queued_, queue_.begin());
        --queued_;
    }
    // A loop let go of ends where its pass ended.
    if (!loop_ && queued_ > 0 && queue_[0].startsPass) {
        // Buffers of the next pass may already be queued when looping is turned off; they are
        // dropped here.
        Stop();
        return;
    }
    // Looping may be turned on after the last frame was queued; filling then resumes, and Fill
    // wraps to the first frame.
    if (loop_ && queued_ > 0) ended_ = false;
    QueueFree();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // The frames came too late and it ran dry: it goes on, after a gap.
    if (state == AL_STOPPED && queued_ > 0) alSourcePlay(source_);
}

void AlStream::Stop() {
    if (!source_) return;
    alSourceStop(source_);
    // Detaching buffer 0 empties the whole queue, which OpenAL allows only on a source that is not
    // playing, hence the stop first.
    alSourcei(source_, AL_BUFFER, 0);
    source_ = 0;
    queued_ = 0;
    free_ = buffers_;
    freeCount_ = kBuffers;
}

bool AlStream::IsPlaying() const {
    if (!source_) return false;
    // Before the end is queued, a source that ran dry still counts as playing, since Pump will
    // restart it.
    if (!ended_) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace engine
