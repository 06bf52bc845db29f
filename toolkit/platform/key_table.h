#pragma once
// One row per physical key: its USB HID usage (which is SDL's scancode), its Linux input code
// (X11 keycode - 8), its PC scan code with the extended flag, the virtual-key code and an English
// label for displays that cannot name it in the user's layout. Every keyboard path (SDL events,
// the X11 raw source, injected keys, the key-name call) translates through these rows.

#include <cstdint>

#include "tessel/platform/types.h"

namespace DUI::detail {

struct KeyRow {
    std::uint16_t usage;   // HID usage on the keyboard page
    std::uint16_t evdev;   // Linux input event code
    std::uint16_t scan;    // PC scan code (set 1), without the E0 prefix
    bool extended;         // sent with the E0 prefix
    UINT vk;               // virtual key, left and right kept apart
    UINT vkNoNumLock;      // keypad keys with Num Lock off (0: same as vk)
    const wchar_t* label;  // English label
};

const KeyRow* KeyByUsage(unsigned usage);
const KeyRow* KeyByEvdev(unsigned code);
const KeyRow* KeyByScan(unsigned scan, bool extended);
// The row a virtual key is first made by (the left side for a generic Shift, Ctrl or Alt).
const KeyRow* KeyByVk(UINT vk);

// Shift, Ctrl and Alt's sides reported as the generic code, as WM_KEYDOWN does.
UINT GenericVk(UINT vk);
// The message lParam of a key event: repeat count 1, scan code, extended, Alt held, previous
// state and transition.
LPARAM KeyLParam(const KeyRow& row, bool down, bool repeat, bool alt);

}  // namespace DUI::detail
