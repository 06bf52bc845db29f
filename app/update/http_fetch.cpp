/*
 * Runs one blocking GET through libcurl's easy interface and sorts its end into a FetchOutcome.
 * FetchText checks the scheme, sets up a CurlHandle, and gives libcurl one Transfer record for
 * both the write and the progress callback. OnData fills that record's body up to the limit and
 * marks any overflow, while OnProgress reads the caller's cancel flag. After the transfer, the
 * flags recorded there decide which failure is reported.
 */
#include "update/http_fetch.h"

#include <curl/curl.h>

#include <mutex>

namespace pellora {

namespace {

void GlobalInit() {
    static std::once_flag once;
    // curl_global_init must run before any handle is made and is not thread-safe, so call_once
    // runs it exactly once however many threads fetch.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasWebScheme(const std::string& url) {
    const auto starts = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) {
            return false;
        }
        for (size_t i = 0; i < scheme.size(); ++i) {
            const char c = url[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

struct Transfer {
    std::string body;
    size_t limit = 0;
    bool too_large = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    // With a 4096-byte limit, 4000 bytes already held and a 200-byte chunk arriving, 4200 > 4096
    // sets too_large.
    if (t->body.size() + bytes > t->limit) {
        t->too_large = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<const Transfer*>(context);
    // A non-zero return makes libcurl abort the transfer with an error.
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

struct CurlHandle {
    // A null curl means creation failed; on every return path the destructor frees the header list
    // and the handle.
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~CurlHandle() {
        curl_slist_free_all(headers);
        if (curl != nullptr) {
            curl_easy_cleanup(curl);
        }
    }
};

}  // namespace

FetchResult FetchText(const std::string& url, const FetchOptions& options,
                      const std::atomic<bool>* cancel) {
    FetchResult result;
    if (!HasWebScheme(url)) {
        result.outcome = FetchOutcome::kRefused;
        result.error = "not an http or https address";
        return result;
    }
    GlobalInit();
    CurlHandle h;
    if (h.curl == nullptr) {
        result.error = "no transfer handle";
        return result;
    }
    Transfer transfer;
    transfer.limit = options.max_body;
    transfer.cancel = cancel;
    CURL* c = h.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // This limits both the first request and any redirect target to http and https, which the
    // scheme check alone cannot do.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Timeouts must not raise signals in a program with other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
    // libcurl can refuse a body whose announced size is already too large; OnData still enforces
    // the limit when no size is announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body));
    if (!options.user_agent.empty()) {
        curl_easy_setopt(c, CURLOPT_USERAGENT, options.user_agent.c_str());
    }
    for (const std::string& header : options.headers) {
        h.headers = curl_slist_append(h.headers, header.c_str());
    }
    if (h.headers != nullptr) {
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Progress reporting is off by default; without this OnProgress is never called and the cancel
    // flag has no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(c);
    // The status is read before the error check, so a failed transfer still reports any status
    // code it received, or 0 when none came.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        // Cancel is tested first because an abort from OnProgress also fails the transfer.
        // too_large comes next because OnData's refusal surfaces only as a write error.
        if (cancel != nullptr && cancel->load()) {
            result.outcome = FetchOutcome::kCancelled;
        } else if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
            result.outcome = FetchOutcome::kTooLarge;
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            result.outcome = FetchOutcome::kRefused;
        } else {
            result.outcome = FetchOutcome::kFailed;
        }
        return result;
    }
    // A non-2xx answer gives kHttpError, and its body is not returned.
    if (result.status < 200 || result.status > 299) {
        result.outcome = FetchOutcome::kHttpError;
        return result;
    }
    result.body = std::move(transfer.body);
    result.outcome = FetchOutcome::kOk;
    return result;
}

}  // namespace pellora
