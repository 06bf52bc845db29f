#pragma once
// A D-Bus daemon of the test's own, so that no test ever reaches the user's session bus. It
// listens on a socket in a temporary folder and ends with the object.

#include <string>

#include "support/temp_dir.h"

namespace pellora::testing {

class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon could not be started (see error()).
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }

  private:
    TempDir dir_{"pellora-bus"};
    int pid_ = -1;
    std::string address_;
    std::string error_;
};

}  // namespace pellora::testing
