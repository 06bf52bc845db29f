/*
 * Builds the per-level DPI key names, and turns a profile's decimal-text config values into ints
 * and back through the store's get and set calls.
 */
#include "store/profile_settings.h"

#include "base/text.h"

namespace pellora {

// Level 2 gives "dpi_group2_value".
std::wstring DpiValueKey(int level) {
    return L"dpi_group" + std::to_wstring(level) + L"_value";
}

std::wstring DpiColourKey(int level) {
    return L"dpi_group" + std::to_wstring(level) + L"_rgb";
}

int ProfileSettings::GetInt(const std::wstring& key) const {
    std::wstring text;
    db_.GetConfigValue(profile_, key, text);
    return DUI::WToI(text);
}

bool ProfileSettings::SetInt(const std::wstring& key, int value) {
    return db_.SetConfigValue(profile_, key, std::to_wstring(value));
}

}  // namespace pellora
