/*
 * Keeps the name in a function-local static behind a mutex, so threads set and read it in turn and
 * each reader gets its own copy.
 */
#include "base/app_name.h"

#include <mutex>

#include "base/text.h"

namespace DUI {
namespace {

std::mutex& NameMutex() {
    static std::mutex mutex;
    return mutex;
}

std::wstring& NameStorage() {
    static std::wstring name = kDefaultApplicationName;
    return name;
}

}  // namespace

void SetApplicationName(const std::wstring& name) {
    std::lock_guard lock(NameMutex());
    NameStorage() = name;
}

std::wstring GetApplicationName() {
    std::lock_guard lock(NameMutex());
    return NameStorage();
}

std::string ApplicationNameForPath() {
    std::string name = WideToUtf8(GetApplicationName());
    for (char& c : name) {
        // "a/b" becomes "a_b".
        if (c == '/' || c == '\\' || c == '\0' || (static_cast<unsigned char>(c) < 0x20)) {
            c = '_';
        }
    }
    // An empty name, "." or ".." would not name a file of its own, so the default is used.
    if (name.empty() || name == "." || name == "..") {
        name = WideToUtf8(kDefaultApplicationName);
    }
    return name;
}

}  // namespace DUI
