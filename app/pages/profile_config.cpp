/*
 * Converts the store's decimal-text configuration values to and from int for the pages.
 */
#include "pages/profile_config.h"

#include <cwchar>

#include "store/device_database.h"

namespace pellora {

int ConfigInt(DeviceDatabase& db, int profile, const std::wstring& key, int fallback) {
    std::wstring text;
    if (!db.GetConfigValue(profile, key, text) || text.empty()) {
        return fallback;
    }
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    // The whole text must parse: "12" gives 12, but "12x" stops at 'x' and returns the fallback.
    return (end != nullptr && *end == L'\0') ? static_cast<int>(value) : fallback;
}

bool StoreInt(DeviceDatabase& db, int profile, const std::wstring& key, int value) {
    return db.SetConfigValue(profile, key, std::to_wstring(value));
}

}  // namespace pellora
