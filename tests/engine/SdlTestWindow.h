#pragma once
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace sdl_test {

// Tests must not make a sound: OpenAL Soft mixes into nothing, in real time, unless the
// machine asks for another driver.
inline const bool kNullAudioDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// A display of this test process's own: a private Xvfb, so that the pointer one window test
// warps never lands in another's window. It ends with the process, however the process ends. It
// never resets: a server resets as its last client leaves (as HaveVideo's probe does), and
// refuses the next window meanwhile.
class OwnDisplay {
public:
    OwnDisplay() {
        int ready[2];
        if (pipe(ready) != 0) return;
        const pid_t parent = getpid();
        const std::string fd = std::to_string(ready[1]);
        pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            close(ready[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        if (pid < 0) {
            close(ready[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) {
            waitpid(pid, nullptr, 0);  // no Xvfb here, or it could not start
            return;
        }
        pid_ = pid;
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~OwnDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Whether there is a display to open a window on: this process's own Xvfb, or where Xvfb is
// missing the session's display.
inline bool HaveVideo() {
    static OwnDisplay display;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// The test command promises a display (scripts/sanitize.sh sets SIPTOSS_REQUIRE_DISPLAY): a
// window test that finds none fails there instead of skipping.
inline bool DisplayRequired() {
    const char* required = std::getenv("SIPTOSS_REQUIRE_DISPLAY");
    return required && *required && std::string(required) != "0";
}

}  // namespace sdl_test

// Opens a window test: it skips where there is no display, or fails where one was promised.
#define SIPTOSS_NEED_DISPLAY()                                                           \
    do {                                                                                 \
        if (!sdl_test::HaveVideo()) {                                                    \
            if (sdl_test::DisplayRequired()) FAIL() << "no display: " << SDL_GetError(); \
            GTEST_SKIP() << "no display";                                                \
        }                                                                                \
    } while (false)
