#pragma once
// One small HTTP GET over libcurl for the version check: http and https only (also after a
// redirect), a few redirects, certificates verified, short timeouts, a small body limit, and a
// flag that cancels the request from another thread. Blocking: run it off the window thread.

#include <atomic>
#include <string>
#include <vector>

namespace pellora {

struct FetchOptions {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 10000;
    size_t max_body = 4096;
    long max_redirects = 3;
    std::string user_agent;
    // Extra request headers, "Name: value".
    std::vector<std::string> headers;
};

enum class FetchOutcome {
    kOk,         // a 2xx answer whose body fits the limit
    kHttpError,  // an answer outside 2xx
    kTooLarge,   // the body went past the limit
    kCancelled,  // the cancel flag was raised
    kRefused,    // not an http or https address
    kFailed,     // connection, timeout, certificate or protocol failure
};

struct FetchResult {
    FetchOutcome outcome = FetchOutcome::kFailed;
    long status = 0;
    std::string body;
    std::string error;
    bool ok() const { return outcome == FetchOutcome::kOk; }
};

FetchResult FetchText(const std::string& url, const FetchOptions& options,
                      const std::atomic<bool>* cancel = nullptr);

}  // namespace pellora
