#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

// 16-bit PCM ready for an audio buffer.
struct Pcm16 {
    std::vector<std::int16_t> samples;  // interleaved
    int channels = 0;                   // 1 or 2
    int rate = 0;
    double Seconds() const {
        return channels > 0 && rate > 0 ? static_cast<double>(samples.size()) / channels / rate : 0;
    }
};

// Where a WAV file keeps its samples and how they are laid out, from its header alone.
struct WavLayout {
    int format = 0;  // 1 for integer PCM (also when given through the extensible form)
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    std::uint32_t byteRate = 0;
    std::uint64_t dataOffset = 0;  // from the start of the file
    std::uint64_t dataBytes = 0;
    double Seconds() const { return byteRate ? static_cast<double>(dataBytes) / byteRate : 0; }
    // Samples an audio buffer takes as they are: 16-bit integer PCM, mono or stereo.
    bool IsPlain16() const {
        return format == 1 && bitsPerSample == 16 && (channels == 1 || channels == 2) && rate > 0;
    }
};

// WAV clips. Every function is thread-safe.
class WavFile {
public:
    // The header's facts, the stream left at the first sample; false when it is not a WAV file.
    static bool ReadLayout(std::istream& file, WavLayout& out);
    // Length in seconds from the header alone (data size / byte rate); -1 when unreadable.
    static double ReadDuration(const std::filesystem::path& path);
    // The clip as 16-bit mono or stereo at its own rate; false with `error` set on failure.
    static bool Decode(const std::filesystem::path& path, Pcm16& out, std::string& error);
};

// A plain 16-bit PCM file read a piece at a time, for a clip too long to hold whole.
class WavStream {
public:
    // false when the file is missing or its samples are not plain 16-bit PCM.
    bool Open(const std::filesystem::path& path);
    const WavLayout& Layout() const { return layout_; }
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t Position() const { return position_; }
    // Moves to FRAME, or to the end when it is past it.
    void Seek(std::uint64_t frame);
    // Up to FRAMES frames into OUT (interleaved); fewer at the end, 0 there or on a read error.
    std::size_t Read(std::int16_t* out, std::size_t frames);

private:
    std::ifstream file_;
    WavLayout layout_;
    std::uint64_t frames_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace engine
