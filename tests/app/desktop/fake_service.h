#pragma once
// One D-Bus object with one interface, published under a well-known name on a private bus and
// served on a thread of its own: what the fakes of the desktop's services (the panel's watcher,
// the portal) are built on.

#include <gio/gio.h>

#include <atomic>
#include <string>

#include "platform/desktop/glib_thread.h"

namespace pellora::testing {

class FakeService {
  public:
    // `xml` describes one interface; its calls go to `vtable` with `user_data`.
    FakeService(const std::string& address, const char* xml, const char* object_path,
                const char* bus_name, const GDBusInterfaceVTable* vtable, void* user_data);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Gives the name up and leaves the bus, as a service that quits.
    void Leave();
    bool OwnsName() const { return owns_name_; }
    // For the handlers, which run on the service's thread.
    GDBusConnection* connection() const { return connection_; }

  private:
    GlibThread thread_;
    GDBusConnection* connection_ = nullptr;
    guint registration_ = 0;
    guint own_id_ = 0;
    std::atomic<bool> owns_name_{false};
};

}  // namespace pellora::testing
