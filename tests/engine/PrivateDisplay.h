#pragma once
// An X display of the test's own (Xvfb), with a window manager (openbox) on it if asked, made
// the one SDL opens its windows on for as long as it lives.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace sdl_test {

class PrivateDisplay {
public:
    // Empty NAME when Xvfb could not start.
    explicit PrivateDisplay(bool withWindowManager) {
        if (const char* old = std::getenv("DISPLAY")) previous_ = old;
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        server_ =
            Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                  fds[0]);
        close(fds[1]);
        // Xvfb writes its display number once it takes connections. It must not reset when its
        // last client goes (a window closed before the next opens), or it drops the next one.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        if (withWindowManager) StartWindowManager();
    }
    ~PrivateDisplay() {
        for (pid_t pid : {manager_, server_}) {
            if (pid <= 0) continue;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return name_; }
    // Whether the window manager is up and managing windows (false when it is not installed).
    bool ManagerReady() const { return managerReady_; }

private:
    // A window opened while the manager is still starting can be lost (SDL then waits for ever
    // for it to be mapped), so this waits until openbox says it has started, ten seconds at most.
    void StartWindowManager() {
        char folder[] = "/tmp/siptoss-display-XXXXXX";
        if (!mkdtemp(folder)) return;
        const std::string ready = std::string(folder) + "/ready";
        manager_ = Spawn({"openbox", "--startup", "touch " + ready}, -1);
        for (int i = 0; i < 1000 && !managerReady_; ++i) {
            if (waitpid(manager_, nullptr, WNOHANG) != 0) break;  // gone: not installed
            managerReady_ = access(ready.c_str(), F_OK) == 0;
            usleep(10000);
        }
        unlink(ready.c_str());
        rmdir(folder);
    }
    // Starts ARGS found on the PATH, quiet; CLOSE is shut in the child.
    static pid_t Spawn(std::vector<std::string> args, int closeInChild) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        if (closeInChild >= 0) close(closeInChild);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    std::optional<std::string> previous_;
    std::string name_;
    pid_t server_ = -1, manager_ = -1;
    bool managerReady_ = false;
};

}  // namespace sdl_test
