#pragma once
// A stand-in for the desktop portal's file chooser on a private bus: it records each OpenFile
// and SaveFile call and answers it at once through the request's Response signal, with the
// response code and file address the test sets.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fake_service.h"

namespace pellora::testing {

class FakePortal {
  public:
    struct Call {
        std::string method;  // OpenFile or SaveFile
        std::string parent_window;
        std::string title;
        std::string options;  // printed as GVariant text, for matching
    };

    explicit FakePortal(const std::string& address);

    bool OwnsName() const { return service_->OwnsName(); }
    void Answer(unsigned response, const std::string& uri);
    std::vector<Call> Calls() const;

    // Called on the portal's thread: records the call, returns the request handle and answers.
    void Handle(GDBusConnection* connection, const std::string& sender, Call call,
                const std::string& token, GDBusMethodInvocation* invocation);

  private:
    mutable std::mutex mutex_;
    unsigned response_ = 0;
    std::string uri_;
    std::vector<Call> calls_;
    std::unique_ptr<FakeService> service_;  // last: it calls Handle until it is gone
};

}  // namespace pellora::testing
