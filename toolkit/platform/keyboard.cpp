// Virtual keys, scan codes and key labels over the key table.
#include "tessel/platform/keyboard.h"

#include <algorithm>
#include <string>

#include "platform/backend.h"
#include "platform/key_table.h"

namespace DUI {
namespace detail {
// The backend's label for a key (window_system.cpp asks it under the window-system lock).
std::wstring BackendKeyLabel(unsigned usage);
}  // namespace detail

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    switch (mapType) {
        case MAPVK_VK_TO_VSC: {
            const detail::KeyRow* row = detail::KeyByVk(code);
            return row != nullptr ? row->scan : 0;
        }
        case MAPVK_VSC_TO_VK:
        case MAPVK_VSC_TO_VK_EX: {
            // A bare scan code is the key without the E0 prefix; 0xE0nn asks for the other.
            const bool extended = (code & 0xFF00) == 0xE000;
            const detail::KeyRow* row = detail::KeyByScan(code & 0xFF, extended);
            if (row == nullptr) {
                return 0;
            }
            return mapType == MAPVK_VSC_TO_VK ? detail::GenericVk(row->vk) : row->vk;
        }
        default:
            return 0;
    }
}

int GetKeyNameTextW(LPARAM lParam, wchar_t* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = L'\0';
    const unsigned scan = static_cast<unsigned>(lParam >> KF_SCANCODE_SHIFT) & 0xFF;
    const detail::KeyRow* row = detail::KeyByScan(scan, (lParam & KF_EXTENDED) != 0);
    if (row == nullptr) {
        return 0;
    }
    std::wstring label = detail::BackendKeyLabel(row->usage);
    if (label.empty()) {
        label = row->label;
    }
    const int count = std::min(static_cast<int>(label.size()), size - 1);
    std::copy_n(label.begin(), count, buffer);
    buffer[count] = L'\0';
    return count;
}

}  // namespace DUI
