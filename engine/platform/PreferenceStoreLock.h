#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The one-writer lock of a preference file: an exclusive flock on FILE.lock beside it, held
// until the lock goes away (the system drops it when the process ends, however it ends).
class PreferenceStoreLock {
public:
    enum class State {
        Held,
        // Another process holds it: that copy of the game writes the file, this one must not.
        Taken,
        // Not held yet: the folder does not exist or cannot be entered; try again before a write.
        NotYet,
    };

    explicit PreferenceStoreLock(std::filesystem::path file) : lockFile_(file.string() + ".lock") {}
    PreferenceStoreLock(const PreferenceStoreLock&) = delete;
    PreferenceStoreLock& operator=(const PreferenceStoreLock&) = delete;
    ~PreferenceStoreLock();

    // Takes the lock unless it is held already; the state it is then in.
    State Take();
    const std::filesystem::path& LockFile() const { return lockFile_; }

private:
    std::filesystem::path lockFile_;
    int fd_ = -1;
    State state_ = State::NotYet;
};

}  // namespace engine
