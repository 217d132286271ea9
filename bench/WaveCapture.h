#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// A sound capture read whole: interleaved samples in -1..1.
struct WaveCapture {
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
    long Frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
};

// 16-bit or 32-bit float PCM, plain or extensible. A capture whose writer was stopped before
// it could fill in the data size is read to the end of the file. Nothing (with ERROR) otherwise.
std::optional<WaveCapture> ReadWaveCapture(const std::filesystem::path& file, std::string& error);

}  // namespace bench
