#pragma once
// A change the mouse did not take stays in the store. The next connection would read the
// mouse's older state over it, so such a change leaves a mark in the settings file, per model;
// the worker then sends the stored profile on connecting instead of reading the mouse, and
// clears the mark once the mouse has taken it.

#include <string>

namespace pellora {

// False when the settings file could not be written (the mark is then missing).
bool MarkPendingDownload(const std::wstring& device_key);
bool HasPendingDownload(const std::wstring& device_key);
void ClearPendingDownload(const std::wstring& device_key);

}  // namespace pellora
