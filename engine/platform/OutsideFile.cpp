#include "engine/platform/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
OutsideFileRead Refuse(const std::filesystem::path& file, const std::string& why) {
    OutsideFileRead read;
    read.status = OutsideFileRead::Status::Refused;
    read.error = file.string() + ": " + why;
    return read;
}

OutsideFileRead Fail(const std::filesystem::path& file, int error) {
    OutsideFileRead read = Refuse(file, std::strerror(error));
    read.status = OutsideFileRead::Status::Failed;
    read.systemError = error;
    return read;
}

// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

OutsideFileRead ReadOutsideFile(const std::filesystem::path& file, std::size_t maxBytes) {
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) {
        // A file in place of a folder on the way means there is no such file either.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return Fail(file, errno);
    }
    struct stat info {};
    if (::fstat(d.fd, &info) != 0) return Fail(file, errno);
    if (!S_ISREG(info.st_mode)) return Refuse(file, "not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return Refuse(file, "larger than " + std::to_string(maxBytes) + " bytes");

    OutsideFileRead read;
    read.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // The size can change under us: read what is there, and no more than the cap.
    for (;;) {
        if (done == read.text.size()) {
            if (read.text.size() >= maxBytes + 1) break;
            read.text.resize(std::min(maxBytes + 1, read.text.size() + 4096));
        }
        const ssize_t n = ::read(d.fd, read.text.data() + done, read.text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(file, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) return Refuse(file, "larger than " + std::to_string(maxBytes) + " bytes");
    read.text.resize(done);
    read.status = OutsideFileRead::Status::Read;
    return read;
}

}  // namespace engine
