#pragma once
// A stand-in for the desktop portal's file chooser on a private bus: it records each OpenFile
// and SaveFile call and answers it at once through the request's Response signal, with the
// response code and file address the test sets.

#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/glib_thread.h"

typedef struct _GDBusConnection GDBusConnection;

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
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    bool OwnsName() const;
    void Answer(unsigned response, const std::string& uri);
    std::vector<Call> Calls() const;

    // Called on the portal's thread.
    void Handle(const std::string& sender, const std::string& method, Call call,
                const std::string& token, void* invocation);
    void SetOwnsName();

  private:
    GlibThread thread_;
    GDBusConnection* connection_ = nullptr;
    unsigned registration_ = 0;
    unsigned own_id_ = 0;
    mutable std::mutex mutex_;
    bool owns_name_ = false;
    unsigned response_ = 0;
    std::string uri_;
    std::vector<Call> calls_;
};

}  // namespace pellora::testing
