#pragma once
// A window manager (openbox) on the test's display for as long as it lives, as a desktop has
// one: it frames windows and places them itself.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace sdl_test {

class WindowManager {
public:
    // A window opened while the manager is still starting can be lost (SDL then waits for ever
    // for it to be mapped), so this waits until openbox says it has started, ten seconds at most.
    WindowManager() {
        char folder[] = "/tmp/siptoss-wm-XXXXXX";
        if (!mkdtemp(folder)) return;
        const std::string ready = std::string(folder) + "/ready";
        const std::string startup = "touch " + ready;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("openbox", "openbox", "--startup", startup.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; pid_ > 0 && i < 1000 && !ready_; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) != 0) {  // gone: not installed
                pid_ = -1;
                break;
            }
            ready_ = access(ready.c_str(), F_OK) == 0;
            usleep(10000);
        }
        unlink(ready.c_str());
        rmdir(folder);
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Up and managing windows (false when openbox is not installed).
    bool Ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace sdl_test
