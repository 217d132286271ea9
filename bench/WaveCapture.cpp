/*
 * Loads the whole file into memory and walks its RIFF chunks until it has the sound. The format
 * chunk sets channels, rate and sample type, and the data chunk is then decoded to floats and ends
 * the walk, so the format must come first. Other chunks are skipped by their size. Each failure
 * sets the error text and returns nothing.
 */
#include "bench/WaveCapture.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bench {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    // The top byte is made unsigned before its shift, as 128 or more moved up 24 bits does not fit
    // a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

}  // namespace

std::optional<WaveCapture> ReadWaveCapture(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened reads as empty and ends here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    WaveCapture out;
    std::uint16_t format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = Le32(chunk + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + size <= bytes.size()) {
            format = Le16(chunk + 8);
            out.channels = Le16(chunk + 10);
            out.rate = static_cast<int>(Le32(chunk + 12));
            bits = Le16(chunk + 22);
            // The extensible header names its real format in the first two bytes of its GUID.
            if (format == kExtensible && size >= 26) format = Le16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A size of zero, or one reaching past the file, means the rest of the file.
            const std::size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
            // With no format chunk seen yet, channels is still 0 and the data is refused.
            if (out.channels < 1 || out.rate < 1 ||
                !((format == kPcm && bits == 16) || (format == kFloat && bits == 32))) {
                error = "not 16-bit or float PCM";
                return std::nullopt;
            }
            const std::size_t width = bits / 8;
            // An incomplete sample at the end is dropped.
            for (std::size_t i = body; i + width <= end; i += width) {
                if (format == kPcm) {
                    out.samples.push_back(static_cast<std::int16_t>(Le16(bytes.data() + i)) / 32768.0f);
                } else {
                    float value;
                    // Copied bytewise, as the data need not be aligned for a float.
                    std::memcpy(&value, bytes.data() + i, sizeof value);
                    out.samples.push_back(value);
                }
            }
            return out;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    error = "no sound data";
    return std::nullopt;
}

}  // namespace bench
