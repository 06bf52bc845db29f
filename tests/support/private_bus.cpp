/*
 * Starts a private dbus-daemon for one test and stops it when the object ends. The constructor
 * writes a session-bus config into the object's temporary folder, with a unix socket in the same
 * folder. It then forks and execs the daemon with its stdout on a pipe, and reads that pipe until
 * the daemon prints its address line or twenty seconds pass. On success address_ holds that line
 * without its newline. On any failure error_ says why and address_ stays empty. The destructor
 * signals and reaps the daemon only when a fork succeeded.
 */
#include "support/private_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace pellora::testing {
namespace {

// Upper bound, in milliseconds, on the wait for the address line; a slower start ends with error_
// set.
constexpr int kStartTimeoutMs = 20000;

// The default policy allows any send, eavesdropping and owning any name, so tests may claim
// whatever bus names they need.
std::string Config(const std::string& socket) {
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" +
           socket + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

}  // namespace

PrivateBus::PrivateBus() {
    const std::string config = (dir_ / "bus.conf").string();
    if (!WriteFile(config, Config((dir_ / "bus").string()))) {
        error_ = "cannot write " + config;
        return;
    }
    int out[2];
    // Both ends close on exec; dup2 onto stdout gives the child a copy without that flag, so only
    // the daemon's stdout stays open across execvp.
    if (pipe2(out, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return;
    }
    const std::string config_arg = "--config-file=" + config;
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config_arg.c_str()),
                    const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
    // Taken before fork so the child can tell whether the parent already died before prctl took
    // effect.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The daemon goes with the test even when the test dies without its destructors.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died between fork and prctl would never send the death signal, so the
        // child quits instead of running on unowned.
        if (getppid() != parent) {
            _exit(1);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(out[1], STDOUT_FILENO);
        dup2(null, STDERR_FILENO);  // its warnings about limits it may not raise are noise here
        execvp(argv[0], argv);
        _exit(127);
    }
    // With its own write end closed, the parent's read returns 0 once the child side closes,
    // instead of blocking for ever.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        error_ = "fork failed";
        return;
    }
    pid_ = pid;
    // The daemon prints its address once it listens.
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // Polling in 100 ms slices lets the deadline be checked; anything after the first newline is
    // dropped.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        // End of file: the child exited, for example because execvp failed, and the missing
        // newline then sets error_.
        if (n <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (const auto end = line.find('\n'); end != std::string::npos) {
        address_ = line.substr(0, end);
    } else {
        error_ = "dbus-daemon did not start (is the dbus-daemon package installed?)";
    }
}

PrivateBus::~PrivateBus() {
    // pid_ stays -1 when writing the config, the pipe or the fork failed; a forked child that
    // never printed is still signalled and reaped.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

}  // namespace pellora::testing
