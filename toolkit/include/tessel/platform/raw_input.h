#pragma once
// Raw keyboard and mouse input for macro recording and key capture. A window registers for the
// keyboard and/or the mouse and then receives WM_INPUT; GetRawInputData reads the event its
// lParam names.
//
// Sources: while one of our windows has the focus, the backend hands over every key and mouse
// button before translating it into messages (the headless backend takes InjectRawInput).
// Registered with RIDEV_INPUTSINK, a window also hears input meant for other programs, where
// the display allows it: on X11 a connection and thread of their own listen to the X server's
// raw events. Wayland lets no program listen to others' input: IsSystemWideRawInputAvailable()
// says false and only our own windows' input arrives.

#include <cstdint>

#include "tessel/platform/messages.h"

namespace DUI {

using USHORT = std::uint16_t;

inline constexpr USHORT HID_USAGE_PAGE_GENERIC = 0x01;
inline constexpr USHORT HID_USAGE_GENERIC_MOUSE = 0x02;
inline constexpr USHORT HID_USAGE_GENERIC_KEYBOARD = 0x06;

inline constexpr DWORD RIDEV_REMOVE = 0x00000001;
inline constexpr DWORD RIDEV_INPUTSINK = 0x00000100;

struct RAWINPUTDEVICE {
    USHORT usUsagePage = 0;
    USHORT usUsage = 0;
    DWORD dwFlags = 0;
    HWND hwndTarget = nullptr;
};

// size must be sizeof(RAWINPUTDEVICE). False for an unknown usage, or a target that is not a
// window (RIDEV_REMOVE needs none). Registering again replaces the kind's registration.
bool RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size);
// Whether RIDEV_INPUTSINK can hear other programs' input on this display.
bool IsSystemWideRawInputAvailable();

// WM_INPUT's wParam: where the event came from.
inline constexpr WPARAM RIM_INPUT = 0;      // one of our windows had the focus
inline constexpr WPARAM RIM_INPUTSINK = 1;  // the system-wide source

inline constexpr DWORD RIM_TYPEMOUSE = 0;
inline constexpr DWORD RIM_TYPEKEYBOARD = 1;

// RAWKEYBOARD::Flags
inline constexpr USHORT RI_KEY_MAKE = 0;
inline constexpr USHORT RI_KEY_BREAK = 1;
inline constexpr USHORT RI_KEY_E0 = 2;

// RAWMOUSE::usButtonFlags
inline constexpr USHORT RI_MOUSE_LEFT_BUTTON_DOWN = 0x0001;
inline constexpr USHORT RI_MOUSE_LEFT_BUTTON_UP = 0x0002;
inline constexpr USHORT RI_MOUSE_RIGHT_BUTTON_DOWN = 0x0004;
inline constexpr USHORT RI_MOUSE_RIGHT_BUTTON_UP = 0x0008;
inline constexpr USHORT RI_MOUSE_MIDDLE_BUTTON_DOWN = 0x0010;
inline constexpr USHORT RI_MOUSE_MIDDLE_BUTTON_UP = 0x0020;
inline constexpr USHORT RI_MOUSE_BUTTON_4_DOWN = 0x0040;  // back
inline constexpr USHORT RI_MOUSE_BUTTON_4_UP = 0x0080;
inline constexpr USHORT RI_MOUSE_BUTTON_5_DOWN = 0x0100;  // forward
inline constexpr USHORT RI_MOUSE_BUTTON_5_UP = 0x0200;
inline constexpr USHORT RI_MOUSE_WHEEL = 0x0400;  // usButtonData: signed WHEEL_DELTA steps

struct RAWKEYBOARD {
    USHORT MakeCode = 0;  // PC scan code
    USHORT Flags = 0;     // RI_KEY_BREAK, RI_KEY_E0
    USHORT VKey = 0;      // as WM_KEYDOWN: generic Shift, Ctrl and Alt
    USHORT SideVKey = 0;  // with the side: VK_LSHIFT ... VK_RMENU, VK_LWIN, VK_RWIN
    USHORT Usage = 0;     // HID usage on the keyboard page
    UINT Message = 0;     // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
    bool Repeat = false;  // auto-repeat of a key held down
};

struct RAWMOUSE {
    USHORT usButtonFlags = 0;
    USHORT usButtonData = 0;
};

struct RAWINPUTHEADER {
    DWORD dwType = RIM_TYPEKEYBOARD;
};

struct RAWINPUT {
    RAWINPUTHEADER header;
    struct {
        RAWMOUSE mouse;
        RAWKEYBOARD keyboard;
    } data;
    POINT pt;                // the pointer on the screen when it happened
    std::uint64_t time = 0;  // platform clock, milliseconds
};

// Reads the event WM_INPUT's lParam names. False for an unknown or too old handle (the last 256
// events are kept).
bool GetRawInputData(LPARAM handle, RAWINPUT* out);

// Builders of the events the sources report, shared by the backends and tests.
RAWINPUT RawKeyFromUsage(unsigned usage, bool down, bool repeat);
RAWINPUT RawMouseButton(USHORT buttonFlag, POINT screen);
// Tests and the headless backend: an event as if it reached one of our focused windows.
void InjectRawInput(const RAWINPUT& input);

}  // namespace DUI
