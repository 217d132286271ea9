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

}  // namespace

double WavFile::ReadDuration(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char riff[12];
    if (!file.read(reinterpret_cast<char*>(riff), sizeof riff)) return -1;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (file.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!file.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return -1;
            byteRate = Le32(fmt + 8);
            file.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            std::uint64_t bytes = size;
            if (size == 0xffffffffu) {
                // A stream that never wrote its size: the data runs to the end of the file.
                const auto here = file.tellg();
                file.seekg(0, std::ios::end);
                bytes = static_cast<std::uint64_t>(file.tellg() - here);
            }
            return static_cast<double>(bytes) / byteRate;
        } else {
            file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return -1;
}

bool WavFile::Decode(const std::filesystem::path& path, Pcm16& out, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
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
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    out.channels = channels;
    out.rate = spec.freq;
    out.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(std::int16_t));
    return true;
}

}  // namespace engine
