#pragma once
#include <cstdint>
#include <filesystem>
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

// WAV clips. Every function is thread-safe.
class WavFile {
public:
    // Length in seconds from the header alone (data size / byte rate); -1 when unreadable.
    static double ReadDuration(const std::filesystem::path& path);
    // The clip as 16-bit mono or stereo at its own rate; false with `error` set on failure.
    static bool Decode(const std::filesystem::path& path, Pcm16& out, std::string& error);
};

}  // namespace engine
