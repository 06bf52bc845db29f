#pragma once
// The test's own connection to a private bus, for playing the desktop's part: blocking calls
// with a bounded wait, from the test's thread.

#include <gio/gio.h>

#include <string>

namespace pellora::testing {

class DbusClient {
  public:
    explicit DbusClient(const std::string& address);
    ~DbusClient();
    DbusClient(const DbusClient&) = delete;
    DbusClient& operator=(const DbusClient&) = delete;

    bool connected() const { return connection_ != nullptr; }
    // The reply (to be unreffed), or null with the error's message in `error`.
    GVariant* Call(const std::string& service, const std::string& path, const char* interface,
                   const char* method, GVariant* parameters, std::string* error = nullptr);
    // A property's value (to be unreffed), or null.
    GVariant* Property(const std::string& service, const std::string& path, const char* interface,
                       const char* name);
    bool NameHasOwner(const std::string& name);

  private:
    GDBusConnection* connection_ = nullptr;
};

}  // namespace pellora::testing
