/*
 * Starts Xvfb on the first display number from 91 through 119 whose socket and lock file are both
 * absent. A start counts as successful only once that display's socket exists and the child is
 * still running. Exited polls the child without blocking and clears pid_ once it has been reaped,
 * so a later Stop does nothing. SharedXvfb builds a single server on its first call and points the
 * environment at it.
 */
#include "xvfb_server.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "support/wait.h"

extern char** environ;

namespace tessel_test {

bool XvfbServer::Start() {
    using namespace std::chrono_literals;
    for (int display = 91; display < 120; ++display) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display)) ||
            std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock")) {
            continue;
        }
        const std::string name = ":" + std::to_string(display);
        const char* argv[] = {"Xvfb",       name.c_str(), "-screen", "0",
                              "800x600x24", "-nolisten",  "tcp",     nullptr};
        // A failed spawn ends the whole search instead of moving on to the next number.
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            return false;
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        // The wait also ends early if Xvfb dies. The !Exited() check then rejects that number, and
        // Stop clears up before the next number is tried.
        if (pellora::testing::WaitFor([&] { return std::filesystem::exists(socket) || Exited(); },
                                      10s) &&
            !Exited()) {
            display_ = name;
            return true;
        }
        Stop();
    }
    return false;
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
    // The child is reaped here, so pid_ is reset to keep Stop from signalling or waiting on a
    // process that is already gone.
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
        // The final argument 1 overwrites any DISPLAY inherited from the environment.
        setenv("DISPLAY", s->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        return s;
    }();
    return server.get();
}

}  // namespace tessel_test
