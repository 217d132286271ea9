/*
 * Builds a complete WAV image in memory and then writes it out in one go. ByteWriter appends the
 * header fields and samples low byte first whatever the host's byte order, and the header's sizes
 * are worked out from the sample count beforehand, so nothing is patched afterwards.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace synth {

namespace {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void tag(std::string_view fourCc) {
        for (char c : fourCc) out_.push_back(static_cast<std::uint8_t>(c));
    }
    void u16(std::uint16_t v) {
        out_.push_back(static_cast<std::uint8_t>(v & 0xFFU));
        out_.push_back(static_cast<std::uint8_t>(v >> 8U));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xFFFFU));
        u16(static_cast<std::uint16_t>(v >> 16U));
    }

private:
    // Borrowed, so the vector must outlive the writer.
    std::vector<std::uint8_t>& out_;
};

}  // namespace

std::vector<std::uint8_t> encodeWav(const Buffer& samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    ByteWriter w(out);
    w.tag("RIFF");
    // Everything after this field: 4 for WAVE, 24 for the format chunk and 8 for the data header,
    // then the samples.
    w.u32(36 + dataBytes);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(1);  // integer PCM
    w.u16(kChannels);
    w.u32(static_cast<std::uint32_t>(sampleRate));
    w.u32(static_cast<std::uint32_t>(sampleRate) * kBlockAlign);
    w.u16(kBlockAlign);
    w.u16(kBits);
    w.tag("data");
    w.u32(dataBytes);
    for (float s : samples) {
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // Scaling by 32767 keeps +1.0 within 16 bits; -1.0 becomes -32767.
        const auto pcm = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        w.u16(static_cast<std::uint16_t>(pcm));
    }
    return out;
}

void writeWav(const std::filesystem::path& path, const Buffer& samples, int sampleRate) {
    const auto bytes = encodeWav(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so this one check covers it and the write.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace synth
