#pragma once
// Keyboard and mouse capture for the macro recorder and the key fields: registers a window for
// raw input (also hearing other programs' input where the display allows it) while the object
// lives, and decodes each event into what the macro steps keep: a press or release, its code
// (a virtual-key code for keys, a button code for mouse buttons) and its name.

#include <cstdint>
#include <string>

#include "tessel/platform/raw_input.h"

namespace pellora {

struct CapturedEvent {
    enum Kind { kMouse = 1, kKeyboard = 2, kOther = 3 };
    int kind = kOther;
    bool press = false;
    // A key held down repeating: the press was already reported.
    bool repeat = false;
    int code = 0;
    std::wstring name;  // empty for events the consumers ignore (movement, wheel, unknown keys)
    DUI::POINT screen{};
    std::uint64_t time_ms = 0;
};

// The event behind a WM_INPUT handle; kind kOther when it is gone or not a button or key.
CapturedEvent ReadCapturedEvent(DUI::LPARAM handle);
CapturedEvent DecodeRawInput(const DUI::RAWINPUT& input);

// The window messages a key makes (down, up, the character, their system forms): a field that
// shows the caught key's name keeps them from typing into it.
bool IsKeyboardMessage(DUI::UINT message);

class RawCapture {
  public:
    // Registers `target` for mouse and keyboard input (a failed registration is tried once
    // more). The trace says which source listens, never what it hears.
    explicit RawCapture(DUI::HWND target);
    ~RawCapture();
    RawCapture(const RawCapture&) = delete;
    RawCapture& operator=(const RawCapture&) = delete;

    bool Active() const { return active_; }
    // Input meant for other programs is heard as well (X11); otherwise only our own windows'.
    bool SystemWide() const { return system_wide_; }

  private:
    bool active_ = false;
    bool system_wide_ = false;
};

}  // namespace pellora
