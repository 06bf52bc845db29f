/*
 * Keeps the pending-download mark as a per-model value in the settings file, named from the model
 * key with a fixed prefix.
 */
#include "device/worker/pending_download.h"

#include "platform/folders.h"
#include "platform/settings_file.h"

namespace pellora {

namespace {

std::wstring ValueName(const std::wstring& device_key) {
    return L"pending_download_" + device_key;
}

}  // namespace

bool MarkPendingDownload(const std::wstring& device_key) {
    // An empty key is refused, so no value is ever written under the bare prefix.
    if (device_key.empty()) {
        return false;
    }
    const SettingsFile settings(SettingsFilePath());
    settings.ReadInt(ValueName(device_key));  // creates the file when it is missing
    return settings.WriteString(ValueName(device_key), L"1");
}

bool HasPendingDownload(const std::wstring& device_key) {
    // The mark is written as the string "1", and any nonzero integer read back counts as set.
    return !device_key.empty() && ReadAppRegInt(ValueName(device_key)) != 0;
}

void ClearPendingDownload(const std::wstring& device_key) {
    SettingsFile(SettingsFilePath()).DeleteValue(ValueName(device_key));
}

}  // namespace pellora
