#pragma once
// A private X server for tests of real windows: Xvfb on the first free display number, 800 x 600,
// without a window manager, stopped with the object.

#include <sys/types.h>

#include <string>

namespace tessel_test {

class XvfbServer {
  public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { Stop(); }

    bool Start();
    void Stop();
    const std::string& Display() const { return display_; }

  private:
    bool Exited();
    pid_t pid_ = -1;
    std::string display_;
};

// One server for the whole test program, started on first use, with DISPLAY pointed at it and
// WAYLAND_DISPLAY cleared; it runs until exit, because SDL keeps its connection to the first
// display it opened. Null when Xvfb cannot start.
XvfbServer* SharedXvfb();

}  // namespace tessel_test
