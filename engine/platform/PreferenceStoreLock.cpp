#include "engine/platform/PreferenceStoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

PreferenceStoreLock::~PreferenceStoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

PreferenceStoreLock::State PreferenceStoreLock::Take() {
    if (state_ != State::NotYet) return state_;
    const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return state_;
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        state_ = State::Taken;
        return state_;
    }
    // A file system without locks (ENOLCK) cannot tell two copies apart; saving goes on unlocked
    // there rather than never.
    fd_ = fd;
    state_ = State::Held;
    return state_;
}

}  // namespace engine
