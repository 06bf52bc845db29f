/*
 * Checks an address against a short list of schemes and hands it to xdg-open only when the check
 * passes. Open rejects the address before launching when IsOpenableUrl refuses it or no launcher
 * is set.
 */
#include "platform/url_opener.h"

#include <algorithm>
#include <cctype>

namespace pellora {
namespace {

constexpr const char* kOpenableSchemes[] = {"http://", "https://", "file://"};
constexpr const char* kOpenerProgram = "xdg-open";

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The cast to unsigned char keeps bytes above 0x7f from reaching tolower as
               // negative values.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
    const bool bad_character = std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Space, control bytes and DEL reject the whole address. Bytes from 0x80 up, as in UTF-8
        // text, pass.
        return u <= 0x20 || u == 0x7f;
    });
    if (bad_character) {
        return false;
    }
    return std::any_of(std::begin(kOpenableSchemes), std::end(kOpenableSchemes),
                       [&](const std::string& scheme) {
                           return StartsWithNoCase(url, scheme) && url.size() > scheme.size();
                       });
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url) || !launcher_) {
        return false;
    }
    // The address goes as its own element after the program name, and the launcher's answer is
    // returned.
    return launcher_({kOpenerProgram, url});
}

}  // namespace pellora
