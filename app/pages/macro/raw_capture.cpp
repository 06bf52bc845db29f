/*
 * Registers a window for raw mouse and keyboard input and turns each raw record into a
 * CapturedEvent. ReadCapturedEvent fetches the record behind a WM_INPUT handle. DecodeRawInput
 * sends it to DecodeMouse or DecodeKey, then stamps the screen point and time. RawCapture holds
 * the registration for its lifetime and removes it in its destructor only when registration
 * succeeded.
 */
#include "pages/macro/raw_capture.h"

#include "device/commands/encodings.h"
#include "pages/key_names.h"
#include "pages/macro/macro_steps.h"
#include "platform/trace.h"
#include "tessel/platform/keyboard.h"

namespace pellora {

namespace {

constexpr int kKeyLabelSize = 64;

bool Register(DUI::HWND target, DUI::DWORD flags) {
    const DUI::RAWINPUTDEVICE devices[] = {
        {DUI::HID_USAGE_PAGE_GENERIC, DUI::HID_USAGE_GENERIC_MOUSE, flags, target},
        {DUI::HID_USAGE_PAGE_GENERIC, DUI::HID_USAGE_GENERIC_KEYBOARD, flags, target},
    };
    // Both device entries share the flags and target, so the destructor's RIDEV_REMOVE call with a
    // null target covers both.
    return DUI::RegisterRawInputDevices(devices, 2, sizeof(DUI::RAWINPUTDEVICE));
}

CapturedEvent DecodeMouse(const DUI::RAWMOUSE& mouse) {
    // The first matching flag decides, presses before releases.
    static constexpr struct {
        DUI::USHORT flag;
        bool press;
        int code;
    } kButtons[] = {
        {DUI::RI_MOUSE_LEFT_BUTTON_DOWN, true, kButtonLeft},
        {DUI::RI_MOUSE_MIDDLE_BUTTON_DOWN, true, kButtonMiddle},
        {DUI::RI_MOUSE_RIGHT_BUTTON_DOWN, true, kButtonRight},
        {DUI::RI_MOUSE_LEFT_BUTTON_UP, false, kButtonLeft},
        {DUI::RI_MOUSE_MIDDLE_BUTTON_UP, false, kButtonMiddle},
        {DUI::RI_MOUSE_RIGHT_BUTTON_UP, false, kButtonRight},
        {DUI::RI_MOUSE_BUTTON_4_DOWN, true, kButtonBack},
        {DUI::RI_MOUSE_BUTTON_4_UP, false, kButtonBack},
        {DUI::RI_MOUSE_BUTTON_5_DOWN, true, kButtonForward},
        {DUI::RI_MOUSE_BUTTON_5_UP, false, kButtonForward},
    };
    CapturedEvent event;
    event.kind = CapturedEvent::kMouse;
    // A record with none of these flags, such as movement or a wheel turn, keeps kind kMouse but
    // has code 0, press false and an empty name, so consumers drop it.
    for (const auto& b : kButtons) {
        if ((mouse.usButtonFlags & b.flag) != 0) {
            event.press = b.press;
            event.code = b.code;
            event.name = MouseButtonName(b.code);
            break;
        }
    }
    return event;
}

CapturedEvent DecodeKey(const DUI::RAWKEYBOARD& key) {
    CapturedEvent event;
    event.kind = CapturedEvent::kKeyboard;
    event.press = (key.Flags & DUI::RI_KEY_BREAK) == 0;
    // Only presses can repeat; a release always reports repeat as false.
    event.repeat = event.press && key.Repeat;
    // The side of Shift, Ctrl, Alt and Windows counts: the mouse plays the key that was pressed.
    event.code = key.SideVKey != 0 ? key.SideVKey : key.VKey;
    // The usage is where the key sits; the layout names what it prints there.
    const DUI::LPARAM where = (static_cast<DUI::LPARAM>(key.MakeCode) << DUI::KF_SCANCODE_SHIFT) |
                              ((key.Flags & DUI::RI_KEY_E0) != 0 ? DUI::KF_EXTENDED : 0);
    // The scan code shifted into place, plus the extended flag for E0 keys, forms the lParam that
    // GetKeyNameTextW takes. The zero-filled label stays empty if no name is written.
    wchar_t label[kKeyLabelSize] = {};
    DUI::GetKeyNameTextW(where, label, kKeyLabelSize);
    int usage = key.Usage;
    // When the record carries no usage, one is derived from the virtual-key code. A key whose code
    // or usage is still 0 gets no name and is ignored downstream.
    if (usage == 0) {
        usage = KeyUsage(event.code);
    }
    if (event.code != 0 && usage != 0) {
        event.name = KeyNameForUsage(usage, label);
    }
    return event;
}

}  // namespace

bool IsKeyboardMessage(DUI::UINT message) {
    switch (message) {
        case DUI::WM_KEYDOWN:
        case DUI::WM_SYSKEYDOWN:
        case DUI::WM_CHAR:
        case DUI::WM_KEYUP:
        case DUI::WM_SYSKEYUP:
            return true;
        default:
            return false;
    }
}

CapturedEvent DecodeRawInput(const DUI::RAWINPUT& input) {
    // Any record that is not a mouse record is decoded as a keyboard one.
    CapturedEvent event = input.header.dwType == DUI::RIM_TYPEMOUSE
                              ? DecodeMouse(input.data.mouse)
                              : DecodeKey(input.data.keyboard);
    event.screen = input.pt;
    event.time_ms = input.time;
    return event;
}

CapturedEvent ReadCapturedEvent(DUI::LPARAM handle) {
    DUI::RAWINPUT input;
    if (!DUI::GetRawInputData(handle, &input)) {
        // A failed read yields a default event with kind kOther and an empty name, so callers skip
        // it.
        return {};
    }
    return DecodeRawInput(input);
}

RawCapture::RawCapture(DUI::HWND target) {
    active_ = Register(target, DUI::RIDEV_INPUTSINK) || Register(target, DUI::RIDEV_INPUTSINK);
    // The system-wide check runs only when a registration held, so system_wide_ is never true
    // while active_ is false.
    system_wide_ = active_ && DUI::IsSystemWideRawInputAvailable();
    if (!active_) {
        Trace(kTraceWarning, "input capture could not be registered");
    } else {
        Trace(kTraceInfo, "input capture on: %s",
              system_wide_ ? "every window (X11 raw events)" : "this program's windows only");
    }
}

RawCapture::~RawCapture() {
    if (active_) {
        Register(nullptr, DUI::RIDEV_REMOVE);
        Trace(kTraceInfo, "input capture off");
    }
}

}  // namespace pellora
