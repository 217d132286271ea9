/*
 * Keeps pixel rasters as files, a fixed header followed by the raw rows. Store writes a file under
 * a name made from the key, and Load takes it back only if header, length and checksum agree. The
 * constructor trims the folder once, so it can outgrow the limit while the cache is in use. The
 * methods share nothing mutable but the flag that limits the warning to one.
 */
#include "backends/media/RasterDiskCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr std::array<char, 8> kMagic = {'S', 'T', 'R', 'A', 'S', 'T', '0', '1'};

// Written and read as raw memory, so order and widths of the fields are the file format. The sizes
// 8 + 8 + 4 * 4 + 8 make 40, which the assertion checks so that no padding creeps in.
struct Header {
    std::array<char, 8> magic;
    std::uint64_t content;
    std::int32_t w, h, cornerW, cornerH;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

// Longest side that Load accepts, which bounds one raster to 8192 * 8192 * 4 = 268435456 bytes.
constexpr int kMaxSide = 8192;

// Takes 20 bytes as two words of eight and then four single bytes. The shift brings high bits
// down, since multiplying carries changes upwards only. Passing an earlier result as hash chains
// several blocks into one value.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Eight bytes a step keep the checksum of a full-screen raster cheap.
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    struct Kept {
        std::filesystem::file_time_type written;
        std::uintmax_t bytes;
        std::filesystem::path path;
    };
    std::vector<Kept> kept;
    std::uintmax_t total = 0;
    std::error_code error;
    // A folder that does not exist yet sets error, and the loop is passed over with a total of 0.
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code unreadable;
        // Any regular file counts, whatever its name, and may be deleted below; the folder must
        // hold nothing worth keeping.
        if (!it->is_regular_file(unreadable)) continue;
        Kept file{it->last_write_time(unreadable), it->file_size(unreadable), it->path()};
        if (unreadable) continue;
        total += file.bytes;
        kept.push_back(std::move(file));
    }
    if (total <= maxBytes) return;
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.written < b.written; });
    for (const Kept& file : kept) {
        if (total <= maxBytes) break;
        // The total falls only when a file was really removed. With a limit of 64, files of 30, 30
        // and 20 lose just the oldest, as 50 already fits.
        if (std::filesystem::remove(file.path, error)) total -= file.bytes;
    }
}

std::uint64_t RasterDiskCache::ContentHash(std::string_view bytes) {
    // The magic seeds the hash, so changing it for a new format also changes the file names.
    return Fnv(bytes.data(), bytes.size(), Fnv(&kMagic, sizeof kMagic) ^ bytes.size());
}

// A key of content 0x2a, 64 by 32, gives 000000000000002a-64x32.raster; corners of 128 by 64 add
// -128x64 before the extension.
std::filesystem::path RasterDiskCache::FileFor(const Key& key) const {
    if (key.cornerW > 0)
        return folder_ /
               fmt::format("{:016x}-{}x{}-{}x{}.raster", key.content, key.w, key.h, key.cornerW, key.cornerH);
    return folder_ / fmt::format("{:016x}-{}x{}.raster", key.content, key.w, key.h);
}

bool RasterDiskCache::Holds(const Key& key) const {
    std::error_code ec;
    return Enabled() && std::filesystem::exists(FileFor(key), ec);
}

SurfacePtr RasterDiskCache::Load(const Key& key) const {
    if (!Enabled() || key.w <= 0 || key.h <= 0 || key.w > kMaxSide || key.h > kMaxSide) return nullptr;
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return nullptr;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
    // The name already carries the key, but the file's own copy decides, so a renamed or foreign
    // file is refused.
    if (header.magic != kMagic || header.content != key.content || header.w != key.w || header.h != key.h ||
        header.cornerW != key.cornerW || header.cornerH != key.cornerH)
        return nullptr;
    // Read straight into the surface, whose rows lie end to end as in the file: a raster is
    // held once, not twice, while it loads.
    SurfacePtr surface = MakeArgbSurface(key.w, key.h);
    // Rows with padding would not line up with the packed rows of the file.
    if (!surface || surface->pitch != key.w * 4) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(key.h);
    // The peek refuses a file that goes on after the last pixel, just as the read refuses one that
    // stops before it.
    if (!in.read(static_cast<char*>(surface->pixels), static_cast<std::streamsize>(bytes)) ||
        in.peek() != EOF)
        return nullptr;
    if (Fnv(surface->pixels, bytes) != header.checksum) return nullptr;
    return surface;
}

void RasterDiskCache::Store(const Key& key, const SDL_Surface& surface) const {
    if (!Enabled() || surface.w != key.w || surface.h != key.h ||
        surface.format->format != SDL_PIXELFORMAT_ARGB8888)
        return;
    const std::size_t row = static_cast<std::size_t>(key.w) * 4;
    const std::size_t bytes = row * static_cast<std::size_t>(key.h);
    // A surface whose rows lie end to end is written as it is; another is copied together first.
    std::vector<char> packed;
    const char* pixels = static_cast<const char*>(surface.pixels);
    if (static_cast<std::size_t>(surface.pitch) != row) {
        packed.resize(bytes);
        for (int y = 0; y < key.h; ++y)
            std::memcpy(packed.data() + static_cast<std::size_t>(y) * row, pixels + y * surface.pitch, row);
        pixels = packed.data();
    }
    // The checksum covers the packed rows without padding, the same bytes that Load hashes.
    const Header header{kMagic, key.content, key.w, key.h, key.cornerW, key.cornerH, Fnv(pixels, bytes)};
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    error.clear();
    const std::filesystem::path file = FileFor(key);
    // Written aside and moved into place, so that a reader never meets half a file.
    std::filesystem::path part = file;
    // The random suffix keeps two writers of one key out of each other's unfinished file.
    part += fmt::format(".part-{:08x}", std::random_device{}());
    bool written = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        written = out && out.write(reinterpret_cast<const char*>(&header), sizeof header) &&
                  out.write(pixels, static_cast<std::streamsize>(bytes)) && out.flush();
    }
    if (written) std::filesystem::rename(part, file, error);
    if (!written || error) {
        std::filesystem::remove(part, error);
        // exchange lets one thread alone see false, so simultaneous failures still log once.
        if (!warned_.exchange(true))
            Log::Warning("Sprites cannot be kept in {}: each start rasterises them again", folder_.string());
    }
}

}  // namespace engine
