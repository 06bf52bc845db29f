#pragma once
// The active profile's configuration keys as numbers, for the pages: the store keeps every
// value as decimal text.

#include <string>

namespace pellora {

class DeviceDatabase;

// The stored number, or `fallback` when the key is missing or not a number.
int ConfigInt(DeviceDatabase& db, int profile, const std::wstring& key, int fallback = 0);
// Stores the number as decimal text; false when the store refused it.
bool StoreInt(DeviceDatabase& db, int profile, const std::wstring& key, int value);

}  // namespace pellora
