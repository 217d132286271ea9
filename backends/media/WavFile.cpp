/*
 * Reads WAV clips from their header alone, decoded whole, or as a stream of frames. ReadLayout
 * walks the file's chunks for both ReadDuration and WavStream, which turns frame numbers into file
 * offsets with the layout found; Decode leaves parsing and conversion to SDL instead. A WavStream
 * needs a successful Open before Seek or Read, as both work from that layout.
 */
#include "backends/media/WavFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// `out` is written only on success. The format chunk has to come before the data chunk, because
// the walk ends at the data.
bool WavFile::ReadLayout(std::istream& file, WavLayout& out) {
    unsigned char riff[12];
    if (!file.read(reinterpret_cast<char*>(riff), sizeof riff)) return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
    WavLayout layout;
    unsigned char chunk[8];
    while (file.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[40] = {};
            const std::uint32_t kept = std::min<std::uint32_t>(size, sizeof fmt);
            if (!file.read(reinterpret_cast<char*>(fmt), kept)) return false;
            layout.format = Le16(fmt);
            // The extensible form names its real format in the first bytes of its sub-format.
            if (layout.format == 0xfffe && kept >= 26) layout.format = Le16(fmt + 24);
            layout.channels = Le16(fmt + 2);
            layout.rate = static_cast<int>(Le32(fmt + 4));
            layout.byteRate = Le32(fmt + 8);
            layout.bitsPerSample = Le16(fmt + 14);
            // Chunks start at even offsets, so an odd size is followed by a pad byte: a size of 41
            // has 40 bytes read and 2 skipped.
            file.seekg(static_cast<std::streamoff>(size - kept + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (layout.byteRate == 0) return false;
            layout.dataOffset = static_cast<std::uint64_t>(file.tellg());
            layout.dataBytes = size;
            if (size == 0xffffffffu) {
                // A stream that never wrote its size: the data runs to the end of the file.
                file.seekg(0, std::ios::end);
                layout.dataBytes = static_cast<std::uint64_t>(file.tellg()) - layout.dataOffset;
                // Measuring moved the stream to the end; callers expect it at the first sample.
                file.seekg(static_cast<std::streamoff>(layout.dataOffset));
            }
            out = layout;
            return true;
        } else {
            file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return false;
}

double WavFile::ReadDuration(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    WavLayout layout;
    return ReadLayout(file, layout) ? layout.Seconds() : -1;
}

bool WavFile::Decode(const std::filesystem::path& path, Pcm16& out, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    // More than two channels are mixed down to stereo; the rate stays the clip's own.
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 8-bit samples double
    // in size when they become 16-bit.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                              static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a conversion len_cvt says nothing of the clip, and the loaded length stands.
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    out.channels = channels;
    out.rate = spec.freq;
    out.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(std::int16_t));
    return true;
}

bool WavStream::Open(const std::filesystem::path& path) {
    file_ = std::ifstream(path, std::ios::binary);
    if (!WavFile::ReadLayout(file_, layout_) || !layout_.IsPlain16()) return false;
    // A frame is one 2-byte sample per channel: 1000 bytes of stereo make 250 frames, and an
    // incomplete last one is left out.
    frames_ = layout_.dataBytes / (2u * static_cast<unsigned>(layout_.channels));
    position_ = 0;
    return true;
}

void WavStream::Seek(std::uint64_t frame) {
    position_ = std::min(frame, frames_);
    // A read that ran into the end of the file leaves the stream failed, and seekg would then do
    // nothing.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(layout_.dataOffset + position_ * 2u * layout_.channels));
}

std::size_t WavStream::Read(std::int16_t* out, std::size_t frames) {
    // Stopping at the last frame keeps chunks that follow the data from being played as sound.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(frames, frames_ - position_));
    const std::size_t frameBytes = 2u * static_cast<std::size_t>(layout_.channels);
    file_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(wanted * frameBytes));
    // Counts the whole frames that really arrived, so a file cut short moves the position no
    // further than its samples.
    const auto got = static_cast<std::size_t>(std::max<std::streamsize>(file_.gcount(), 0)) / frameBytes;
    position_ += got;
    return got;
}

}  // namespace engine
