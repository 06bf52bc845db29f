#pragma once
// A stand-in for the panel's org.kde.StatusNotifierWatcher on a private bus: it owns the
// watcher's name, records every item registered with it, and says a host is present.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fake_service.h"

namespace pellora::testing {

class FakeWatcher {
  public:
    explicit FakeWatcher(const std::string& address);

    // Leaves the bus, as a panel that quits.
    void Leave() { service_->Leave(); }
    bool OwnsName() const { return service_->OwnsName(); }
    std::vector<std::string> Registrations() const;

    // Called on the watcher's thread.
    void Record(const std::string& service);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> registrations_;
    std::unique_ptr<FakeService> service_;  // last: it calls Record until it is gone
};

}  // namespace pellora::testing
