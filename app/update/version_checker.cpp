/*
 * Builds the version request and runs it on a worker thread. Start launches one fetch at a time
 * with the shared cancel flag. Cancel raises that flag and joins the thread, after which Start
 * refuses.
 */
#include "update/version_checker.h"

#include "base/text.h"

namespace pellora {

namespace {

// The agent and headers the update service has always been asked with.
constexpr const char* kUserAgent = "IIC2.0/PC 5.5.0000";
constexpr const char* kVersionPath = "/mouse/version";

}  // namespace

FetchOptions VersionRequestOptions() {
    FetchOptions options;
    options.user_agent = kUserAgent;
    options.headers = {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"};
    return options;
}

std::string VersionAddress(const std::wstring& update_base) {
    if (update_base.empty()) {
        return {};
    }
    std::string base = DUI::WideToUtf8(update_base);
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + kVersionPath;
}

bool VersionChecker::Start(const std::string& url, Done done) {
    std::lock_guard lock(mutex_);
    if (running_ || cancel_) {
        return false;
    }
    // The previous thread must be joined before thread_ is assigned, since assigning over a
    // joinable std::thread terminates the program.
    if (thread_.joinable()) {
        thread_.join();
    }
    running_ = true;
    thread_ = std::thread([this, url, done = std::move(done)] {
        const FetchResult result = fetch_(url, VersionRequestOptions(), &cancel_);
        if (!cancel_ && done) {
            done(result);
        }
        running_ = false;
    });
    return true;
}

void VersionChecker::Cancel() {
    std::lock_guard lock(mutex_);
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace pellora
