/*
 * Gives engine tests real files to load and pixel checks for what gets drawn. The fixture writes
 * small sound and vector files into a temporary folder that serves as the asset root, and each
 * writer returns the id made from the file's name. The free functions judge a surface: PixelAt
 * feeds InkMask, Near decides what counts as background, and Count totals the mask. The asset root
 * is shared by the whole process, so fixtures that overlap must end in reverse order of creation.
 */
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"
#include "tests/engine/TempFolder.h"

// Assets written by a test into a temporary root, which is the asset root while it lives.
class BackendTestAssets {
public:
    // The old root is saved in the initializer list, before the body replaces it.
    BackendTestAssets() : previous_(engine::Assets::Root()) { engine::Assets::SetRoot(folder_.Path()); }
    // This body runs before the members are destroyed, so the root stops naming the folder before
    // the folder object ends.
    ~BackendTestAssets() { engine::Assets::SetRoot(previous_); }
    BackendTestAssets(const BackendTestAssets&) = delete;
    BackendTestAssets& operator=(const BackendTestAssets&) = delete;

    const std::filesystem::path& Root() const { return folder_.Path(); }

    // A 16-bit PCM tone; `extraChunk` puts a LIST chunk between the format and the data.
    engine::AssetId Wav(const std::string& name, double seconds, int rate = 22050, int channels = 1,
                        bool extraChunk = false) {
        const auto frames = static_cast<std::uint32_t>(seconds * rate);
        // Two bytes a sample: 0.5 seconds of mono at 22050 gives 11025 frames and 22050 bytes.
        const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
        std::string list = extraChunk ? std::string("LIST\x04\0\0\0INFO", 12) : std::string();
        std::ofstream out(folder_ / name, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // RIFF counts all that follows its first 8 bytes: 4 for WAVE, 24 for the format chunk and
        // 8 for the data header make 36.
        u32(36 + static_cast<std::uint32_t>(list.size()) + dataBytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(static_cast<std::uint16_t>(channels));
        u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate * channels * 2));
        u16(static_cast<std::uint16_t>(channels * 2));
        u16(16);
        out.write(list.data(), static_cast<std::streamsize>(list.size()));
        out.write("data", 4);
        u32(dataBytes);
        // A square wave that flips every 20 samples. The index counts samples, not frames, so two
        // channels double the pitch.
        for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i)
            u16(static_cast<std::uint16_t>((i / 20) % 2 ? 8000 : -8000));
        return engine::Assets::Id(name);
    }

    // An opaque rectangle filling its whole canvas.
    engine::AssetId SvgRect(const std::string& name, int w, int h, const std::string& fill) {
        std::ofstream(folder_ / name)
            << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
            << "\" height=\"" << h << "\" viewBox=\"0 0 " << w << " " << h
            << "\"><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill
            << "\"/></svg>\n";
        return engine::Assets::Id(name);
    }

    // An SVG file with exactly `text`.
    engine::AssetId Svg(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name) << text;
        return engine::Assets::Id(name);
    }

private:
    TempFolder folder_;
    std::filesystem::path previous_;
};

struct Rgba {
    int r, g, b, a;
};

// A pixel of an ARGB8888 surface.
inline Rgba PixelAt(const SDL_Surface& s, int x, int y) {
    // The pitch is in bytes and may include padding, so it gives the row step, not the width.
    const auto p = static_cast<const std::uint32_t*>(s.pixels)[y * (s.pitch / 4) + x];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff),
            static_cast<int>(p >> 24)};
}

// Alpha is not compared.
inline bool Near(Rgba p, Rgba q, int tolerance = 8) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

// The pixels of a box that differ from `background`, row by row (1 = ink).
inline std::vector<char> InkMask(const SDL_Surface& s, SDL_Rect box, Rgba background) {
    std::vector<char> mask;
    // Nothing is clipped, so the box must lie inside the surface.
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            mask.push_back(Near(PixelAt(s, x, y), background, 24) ? 0 : 1);
    return mask;
}

inline int Count(const std::vector<char>& mask) {
    int n = 0;
    for (char c : mask) n += c;
    return n;
}
