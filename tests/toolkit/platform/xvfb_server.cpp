#include "xvfb_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

extern char** environ;

namespace tessel_test {

bool XvfbServer::Start() {
    // The server picks a free display itself and reports its number on a pipe: test programs
    // running side by side never race for the same one.
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                          "800x600x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const bool spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!spawned) {
        close(fds[0]);
        pid_ = -1;
        return false;
    }
    std::string number;
    char c = 0;
    pollfd wait{fds[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty() || Exited()) {
        Stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

void XvfbServer::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

bool XvfbServer::Exited() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
    }
    return false;
}

XvfbServer* SharedXvfb() {
    // Stopped when the program exits (the test runner waits for the server's end too).
    static std::unique_ptr<XvfbServer> server = [] {
        auto s = std::make_unique<XvfbServer>();
        if (!s->Start()) {
            return std::unique_ptr<XvfbServer>();
        }
        setenv("DISPLAY", s->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        return s;
    }();
    return server.get();
}

}  // namespace tessel_test
