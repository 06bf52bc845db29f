#pragma once
// Asks the update service for the newest firmware version, off the window thread: one request
// at a time on a thread of its own, cancelled (and waited for) when the window goes. The answer
// is handed to a callback on that thread; the window posts it to itself.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "update/http_fetch.h"

namespace pellora {

// The request the version check makes: its user agent and its no-cache headers.
FetchOptions VersionRequestOptions();
// <base>/mouse/version; empty when the base is empty.
std::string VersionAddress(const std::wstring& update_base);

class VersionChecker {
  public:
    using Fetch = std::function<FetchResult(const std::string& url, const FetchOptions& options,
                                            const std::atomic<bool>* cancel)>;
    using Done = std::function<void(const FetchResult& result)>;

    explicit VersionChecker(Fetch fetch = FetchText) : fetch_(std::move(fetch)) {}
    ~VersionChecker() { Cancel(); }
    VersionChecker(const VersionChecker&) = delete;
    VersionChecker& operator=(const VersionChecker&) = delete;

    // Starts a request; false (nothing started) while one is running or after Cancel.
    bool Start(const std::string& url, Done done);
    bool Running() const { return running_; }
    // Stops the running request and waits for its thread; no callback comes after this.
    void Cancel();

  private:
    Fetch fetch_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
};

}  // namespace pellora
