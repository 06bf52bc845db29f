#pragma once
// A stand-in for the panel's org.kde.StatusNotifierWatcher on a private bus: it owns the
// watcher's name, records every item registered with it, and says a host is present.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/glib_thread.h"

typedef struct _GDBusConnection GDBusConnection;

namespace pellora::testing {

class FakeWatcher {
  public:
    explicit FakeWatcher(const std::string& address);
    ~FakeWatcher();
    FakeWatcher(const FakeWatcher&) = delete;
    FakeWatcher& operator=(const FakeWatcher&) = delete;

    // Gives the name up and leaves the bus, as a panel that quits.
    void Leave();

    bool OwnsName() const { return owns_name_; }
    std::vector<std::string> Registrations() const;

    // Called on the watcher's thread.
    void Record(const std::string& service);
    void SetOwnsName(bool owns) { owns_name_ = owns; }

  private:
    GlibThread thread_;
    GDBusConnection* connection_ = nullptr;
    unsigned registration_ = 0;
    unsigned own_id_ = 0;
    std::atomic<bool> owns_name_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> registrations_;
};

}  // namespace pellora::testing
