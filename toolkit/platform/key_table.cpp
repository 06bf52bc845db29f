/*
 * Looks up physical keys in one constant table by HID usage, Linux input code, scan code with the
 * extended flag, or virtual key; each lookup is a linear scan that returns the first matching row
 * or null. GenericVk folds side-specific modifier codes to their generic ones, and KeyLParam
 * builds a key message's lParam from a row, so callers find a row first and derive message fields
 * from it. The table holds no mutable state and the calls need no order.
 */
#include "platform/key_table.h"

#include <iterator>

#include "tessel/platform/messages.h"

namespace DUI::detail {
namespace {

// Ordered by usage. Pause is E1 1D 45 on the wire; the classic calls report it as scan 0x45
// without the extended flag, and Num Lock as the same scan code with it.
constexpr KeyRow kKeys[] = {
    {4, 30, 0x1E, false, 0x41, 0, L"A"},
    {5, 48, 0x30, false, 0x42, 0, L"B"},
    {6, 46, 0x2E, false, 0x43, 0, L"C"},
    {7, 32, 0x20, false, 0x44, 0, L"D"},
    {8, 18, 0x12, false, 0x45, 0, L"E"},
    {9, 33, 0x21, false, 0x46, 0, L"F"},
    {10, 34, 0x22, false, 0x47, 0, L"G"},
    {11, 35, 0x23, false, 0x48, 0, L"H"},
    {12, 23, 0x17, false, 0x49, 0, L"I"},
    {13, 36, 0x24, false, 0x4A, 0, L"J"},
    {14, 37, 0x25, false, 0x4B, 0, L"K"},
    {15, 38, 0x26, false, 0x4C, 0, L"L"},
    {16, 50, 0x32, false, 0x4D, 0, L"M"},
    {17, 49, 0x31, false, 0x4E, 0, L"N"},
    {18, 24, 0x18, false, 0x4F, 0, L"O"},
    {19, 25, 0x19, false, 0x50, 0, L"P"},
    {20, 16, 0x10, false, 0x51, 0, L"Q"},
    {21, 19, 0x13, false, 0x52, 0, L"R"},
    {22, 31, 0x1F, false, 0x53, 0, L"S"},
    {23, 20, 0x14, false, 0x54, 0, L"T"},
    {24, 22, 0x16, false, 0x55, 0, L"U"},
    {25, 47, 0x2F, false, 0x56, 0, L"V"},
    {26, 17, 0x11, false, 0x57, 0, L"W"},
    {27, 45, 0x2D, false, 0x58, 0, L"X"},
    {28, 21, 0x15, false, 0x59, 0, L"Y"},
    {29, 44, 0x2C, false, 0x5A, 0, L"Z"},
    {30, 2, 0x02, false, 0x31, 0, L"1"},
    {31, 3, 0x03, false, 0x32, 0, L"2"},
    {32, 4, 0x04, false, 0x33, 0, L"3"},
    {33, 5, 0x05, false, 0x34, 0, L"4"},
    {34, 6, 0x06, false, 0x35, 0, L"5"},
    {35, 7, 0x07, false, 0x36, 0, L"6"},
    {36, 8, 0x08, false, 0x37, 0, L"7"},
    {37, 9, 0x09, false, 0x38, 0, L"8"},
    {38, 10, 0x0A, false, 0x39, 0, L"9"},
    {39, 11, 0x0B, false, 0x30, 0, L"0"},
    {40, 28, 0x1C, false, VK_RETURN, 0, L"Enter"},
    {41, 1, 0x01, false, VK_ESCAPE, 0, L"Esc"},
    {42, 14, 0x0E, false, VK_BACK, 0, L"Backspace"},
    {43, 15, 0x0F, false, VK_TAB, 0, L"Tab"},
    {44, 57, 0x39, false, VK_SPACE, 0, L"Space"},
    {45, 12, 0x0C, false, VK_OEM_MINUS, 0, L"-"},
    {46, 13, 0x0D, false, VK_OEM_PLUS, 0, L"="},
    {47, 26, 0x1A, false, VK_OEM_4, 0, L"["},
    {48, 27, 0x1B, false, VK_OEM_6, 0, L"]"},
    {49, 43, 0x2B, false, VK_OEM_5, 0, L"\\"},
    {51, 39, 0x27, false, VK_OEM_1, 0, L";"},
    {52, 40, 0x28, false, VK_OEM_7, 0, L"'"},
    {53, 41, 0x29, false, VK_OEM_3, 0, L"`"},
    {54, 51, 0x33, false, VK_OEM_COMMA, 0, L","},
    {55, 52, 0x34, false, VK_OEM_PERIOD, 0, L"."},
    {56, 53, 0x35, false, VK_OEM_2, 0, L"/"},
    {57, 58, 0x3A, false, VK_CAPITAL, 0, L"Caps Lock"},
    {58, 59, 0x3B, false, VK_F1 + 0, 0, L"F1"},
    {59, 60, 0x3C, false, VK_F1 + 1, 0, L"F2"},
    {60, 61, 0x3D, false, VK_F1 + 2, 0, L"F3"},
    {61, 62, 0x3E, false, VK_F1 + 3, 0, L"F4"},
    {62, 63, 0x3F, false, VK_F1 + 4, 0, L"F5"},
    {63, 64, 0x40, false, VK_F1 + 5, 0, L"F6"},
    {64, 65, 0x41, false, VK_F1 + 6, 0, L"F7"},
    {65, 66, 0x42, false, VK_F1 + 7, 0, L"F8"},
    {66, 67, 0x43, false, VK_F1 + 8, 0, L"F9"},
    {67, 68, 0x44, false, VK_F1 + 9, 0, L"F10"},
    {68, 87, 0x57, false, VK_F1 + 10, 0, L"F11"},
    {69, 88, 0x58, false, VK_F1 + 11, 0, L"F12"},
    {70, 99, 0x37, true, VK_SNAPSHOT, 0, L"Print Screen"},
    {71, 70, 0x46, false, VK_SCROLL, 0, L"Scroll Lock"},
    {72, 119, 0x45, false, VK_PAUSE, 0, L"Pause"},
    {73, 110, 0x52, true, VK_INSERT, 0, L"Insert"},
    {74, 102, 0x47, true, VK_HOME, 0, L"Home"},
    {75, 104, 0x49, true, VK_PRIOR, 0, L"Page Up"},
    {76, 111, 0x53, true, VK_DELETE, 0, L"Delete"},
    {77, 107, 0x4F, true, VK_END, 0, L"End"},
    {78, 109, 0x51, true, VK_NEXT, 0, L"Page Down"},
    {79, 106, 0x4D, true, VK_RIGHT, 0, L"Right"},
    {80, 105, 0x4B, true, VK_LEFT, 0, L"Left"},
    {81, 108, 0x50, true, VK_DOWN, 0, L"Down"},
    {82, 103, 0x48, true, VK_UP, 0, L"Up"},
    {83, 69, 0x45, true, VK_NUMLOCK, 0, L"Num Lock"},
    {84, 98, 0x35, true, VK_DIVIDE, 0, L"Num /"},
    {85, 55, 0x37, false, VK_MULTIPLY, 0, L"Num *"},
    {86, 74, 0x4A, false, VK_SUBTRACT, 0, L"Num -"},
    {87, 78, 0x4E, false, VK_ADD, 0, L"Num +"},
    {88, 96, 0x1C, true, VK_RETURN, 0, L"Num Enter"},
    {89, 79, 0x4F, false, VK_NUMPAD0 + 1, VK_END, L"Num 1"},
    {90, 80, 0x50, false, VK_NUMPAD0 + 2, VK_DOWN, L"Num 2"},
    {91, 81, 0x51, false, VK_NUMPAD0 + 3, VK_NEXT, L"Num 3"},
    {92, 75, 0x4B, false, VK_NUMPAD0 + 4, VK_LEFT, L"Num 4"},
    {93, 76, 0x4C, false, VK_NUMPAD0 + 5, VK_CLEAR, L"Num 5"},
    {94, 77, 0x4D, false, VK_NUMPAD0 + 6, VK_RIGHT, L"Num 6"},
    {95, 71, 0x47, false, VK_NUMPAD0 + 7, VK_HOME, L"Num 7"},
    {96, 72, 0x48, false, VK_NUMPAD0 + 8, VK_UP, L"Num 8"},
    {97, 73, 0x49, false, VK_NUMPAD0 + 9, VK_PRIOR, L"Num 9"},
    {98, 82, 0x52, false, VK_NUMPAD0, VK_INSERT, L"Num 0"},
    {99, 83, 0x53, false, VK_DECIMAL, VK_DELETE, L"Num Del"},
    {100, 86, 0x56, false, VK_OEM_102, 0, L"\\"},
    {101, 127, 0x5D, true, VK_APPS, 0, L"Application"},
    {103, 117, 0x59, false, VK_NONE, 0, L"Num ="},
    {104, 183, 0x64, false, VK_F13 + 0, 0, L"F13"},
    {105, 184, 0x65, false, VK_F13 + 1, 0, L"F14"},
    {106, 185, 0x66, false, VK_F13 + 2, 0, L"F15"},
    {107, 186, 0x67, false, VK_F13 + 3, 0, L"F16"},
    {108, 187, 0x68, false, VK_F13 + 4, 0, L"F17"},
    {109, 188, 0x69, false, VK_F13 + 5, 0, L"F18"},
    {110, 189, 0x6A, false, VK_F13 + 6, 0, L"F19"},
    {111, 190, 0x6B, false, VK_F13 + 7, 0, L"F20"},
    {112, 191, 0x6C, false, VK_F13 + 8, 0, L"F21"},
    {113, 192, 0x6D, false, VK_F13 + 9, 0, L"F22"},
    {114, 193, 0x6E, false, VK_F13 + 10, 0, L"F23"},
    {115, 194, 0x76, false, VK_F24, 0, L"F24"},
    {135, 89, 0x73, false, VK_NONE, 0, L"Ro"},
    {137, 124, 0x7D, false, VK_NONE, 0, L"\u00A5"},
    {224, 29, 0x1D, false, VK_LCONTROL, 0, L"Ctrl"},
    {225, 42, 0x2A, false, VK_LSHIFT, 0, L"Shift"},
    {226, 56, 0x38, false, VK_LMENU, 0, L"Alt"},
    {227, 125, 0x5B, true, VK_LWIN, 0, L"Windows"},
    {228, 97, 0x1D, true, VK_RCONTROL, 0, L"Right Ctrl"},
    {229, 54, 0x36, false, VK_RSHIFT, 0, L"Right Shift"},
    {230, 100, 0x38, true, VK_RMENU, 0, L"Right Alt"},
    {231, 126, 0x5C, true, VK_RWIN, 0, L"Right Windows"},
};

}  // namespace

// Usage values rise through the table and each appears once, so the first match is the only one; a
// usage the table lacks, such as 50, gives null.
const KeyRow* KeyByUsage(unsigned usage) {
    for (const KeyRow& row : kKeys) {
        if (row.usage == usage) {
            return &row;
        }
    }
    return nullptr;
}

// Same linear scan over the Linux codes; an unknown code gives null.
const KeyRow* KeyByEvdev(unsigned code) {
    for (const KeyRow& row : kKeys) {
        if (row.evdev == code) {
            return &row;
        }
    }
    return nullptr;
}

// Both halves must match: scan 0x1C gives Enter without the flag and Num Enter with it, 0x37 gives
// Num * or Print Screen, and 0x45 gives Pause or Num Lock the same way.
const KeyRow* KeyByScan(unsigned scan, bool extended) {
    for (const KeyRow& row : kKeys) {
        if (row.scan == scan && row.extended == extended) {
            return &row;
        }
    }
    return nullptr;
}

// Generic Shift, Ctrl and Alt are turned into their left-side codes first, so KeyByVk(VK_SHIFT)
// returns the Shift row, usage 225.
const KeyRow* KeyByVk(UINT vk) {
    switch (vk) {
        case VK_SHIFT:
            vk = VK_LSHIFT;
            break;
        case VK_CONTROL:
            vk = VK_LCONTROL;
            break;
        case VK_MENU:
            vk = VK_LMENU;
            break;
        default:
            break;
    }
    // Several rows carry VK_NONE; without this check a VK_NONE query would return the first of
    // them instead of null.
    if (vk == VK_NONE) {
        return nullptr;
    }
    // The main block before the keypad's Enter: rows come in usage order.
    for (const KeyRow& row : kKeys) {
        // Compares vk only, never vkNoNumLock: VK_END finds the End row rather than Num 1, and
        // VK_RETURN finds Enter, usage 40, ahead of Num Enter, usage 88, because rows are scanned
        // in order.
        if (row.vk == vk) {
            return &row;
        }
    }
    return nullptr;
}

// Undoes the left-side folding of KeyByVk for all six side codes; every other code, VK_LWIN
// included, passes through unchanged.
UINT GenericVk(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

// Worked example for A pressed once: repeat count 1 in the low bits, scan 0x1E moved into the
// scan-code field, and none of the extended, Alt, previous-state or transition flags.
LPARAM KeyLParam(const KeyRow& row, bool down, bool repeat, bool alt) {
    LPARAM l = 1 | (static_cast<LPARAM>(row.scan) << KF_SCANCODE_SHIFT);
    if (row.extended) {
        l |= KF_EXTENDED;
    }
    if (alt) {
        l |= KF_ALTDOWN;
    }
    // Previous-state flag: a release always follows a press, and an auto-repeat means the key was
    // already down.
    if (!down || repeat) {
        l |= KF_REPEAT;
    }
    // Transition flag only on release, so a key-up carries both this flag and the previous-state
    // flag.
    if (!down) {
        l |= KF_UP;
    }
    return l;
}

}  // namespace DUI::detail
