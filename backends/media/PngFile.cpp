/*
 * Encodes a surface as PNG into a growing string and then writes that string to a file with plain
 * system calls. MemorySink supplies the callbacks of an SDL stream, which reach the string through
 * the stream's user pointer, so the sink has to outlive the stream. Failures come back as text.
 */
#include "backends/media/PngFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backends/media/SdlImage.h"

namespace engine {
namespace {

// An SDL stream into a string that grows as it is written.
struct MemorySink {
    std::string bytes;
    std::size_t at = 0;

    static MemorySink& Of(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }

    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
    // May move past the end; the next Write then grows the string and the gap reads as zero bytes.
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemorySink& sink = Of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                                    : static_cast<Sint64>(sink.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        sink.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(sink.at);
    }
    static std::size_t Read(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
    static std::size_t Write(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
        MemorySink& sink = Of(rw);
        const std::size_t n = size * count;
        // Grows only by what passes the end, so an encoder that seeks back overwrites bytes in
        // place.
        if (sink.bytes.size() < sink.at + n) sink.bytes.resize(sink.at + n);
        std::memcpy(sink.bytes.data() + sink.at, data, n);
        sink.at += n;
        return count;
    }
    static int Close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};

std::string Failed(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

}  // namespace

std::string WritePngFile(SDL_Surface* surface, const std::filesystem::path& file) {
    MemorySink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::string("cannot encode: ") + SDL_GetError();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = MemorySink::Size;
    rw->seek = MemorySink::Seek;
    rw->read = MemorySink::Read;
    rw->write = MemorySink::Write;
    rw->close = MemorySink::Close;
    // The stream is closed, and so freed, inside this call even when the library is missing; rw
    // must not be used after it.
    if (SdlImage::SavePng(surface, rw, true) != 0) return std::string("cannot encode: ") + SDL_GetError();

    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed("cannot create the file", errno);
    std::size_t done = 0;
    int error = 0;
    // A short write goes on from where it stopped: 600 of 1000 bytes taken leaves 400 for the next
    // turn. EINTR changes neither done nor error and so retries.
    while (done < sink.bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, sink.bytes.data() + done, sink.bytes.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        // Without this a file that takes nothing would keep the loop turning forever.
        if (n == 0) error = EIO;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // Closing can report a late write error; an earlier error is kept, as it is the cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    // A cut-off picture must not pass for the frame; a device in its place is left alone.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(file.c_str());
    return Failed("cannot write " + std::to_string(sink.bytes.size()) + " bytes", error);
}

}  // namespace engine
