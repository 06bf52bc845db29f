#pragma once
// Keys beyond the messages: virtual-key and scan-code conversion and the key's label in the
// user's keyboard layout. WM_KEYDOWN carries the generic VK_SHIFT, VK_CONTROL and VK_MENU for
// either side, as the classic calls do; GetKeyState answers VK_LSHIFT ... VK_RMENU apart.

#include "tessel/platform/messages.h"

namespace DUI {

inline constexpr UINT MAPVK_VK_TO_VSC = 0;
inline constexpr UINT MAPVK_VSC_TO_VK = 1;     // Shift, Ctrl and Alt as the generic code
inline constexpr UINT MAPVK_VSC_TO_VK_EX = 3;  // with their side
// 0 when there is no such key.
UINT MapVirtualKeyW(UINT code, UINT mapType);

// The label of the key whose scan code and extended flag lParam carries (as in WM_KEYDOWN), as
// the user's keyboard layout names it; English when the display cannot say. Returns the number
// of characters written (without the terminating zero), 0 for an unknown key.
int GetKeyNameTextW(LPARAM lParam, wchar_t* buffer, int size);

}  // namespace DUI
