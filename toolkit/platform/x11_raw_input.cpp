// XInput 2 raw events on the root window, read on a thread of their own.
#include "platform/x11_raw_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/key_table.h"

namespace DUI::detail {
namespace {

// X keycodes are Linux input codes moved up by 8.
constexpr int kKeycodeOffset = 8;
// X pointer buttons: 4 to 7 are the wheels, 8 and 9 the side buttons.
constexpr int kButtonLeft = 1;
constexpr int kButtonMiddle = 2;
constexpr int kButtonRight = 3;
constexpr int kButtonWheelUp = 4;
constexpr int kButtonWheelDown = 5;
constexpr int kButtonBack = 8;
constexpr int kButtonForward = 9;

bool HasDisplayForRawInput() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    return (wayland == nullptr || *wayland == '\0') && x11 != nullptr && *x11 != '\0';
}

// The XInput 2 opcode on this connection, or -1.
int XiOpcode(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return -1;
    }
    int major = 2;
    int minor = 0;
    return XIQueryVersion(display, &major, &minor) == Success ? opcode : -1;
}

USHORT ButtonFlag(int button, bool down) {
    switch (button) {
        case kButtonLeft:
            return down ? RI_MOUSE_LEFT_BUTTON_DOWN : RI_MOUSE_LEFT_BUTTON_UP;
        case kButtonMiddle:
            return down ? RI_MOUSE_MIDDLE_BUTTON_DOWN : RI_MOUSE_MIDDLE_BUTTON_UP;
        case kButtonRight:
            return down ? RI_MOUSE_RIGHT_BUTTON_DOWN : RI_MOUSE_RIGHT_BUTTON_UP;
        case kButtonBack:
            return down ? RI_MOUSE_BUTTON_4_DOWN : RI_MOUSE_BUTTON_4_UP;
        case kButtonForward:
            return down ? RI_MOUSE_BUTTON_5_DOWN : RI_MOUSE_BUTTON_5_UP;
        case kButtonWheelUp:
        case kButtonWheelDown:
            return down ? RI_MOUSE_WHEEL : 0;  // a wheel step is one press and release
        default:
            return 0;
    }
}

class X11RawSource final : public SystemRawSource {
  public:
    X11RawSource(Display* display, int opcode, int wake[2], RawSink sink)
        : display_(display), opcode_(opcode), sink_(std::move(sink)) {
        wake_[0] = wake[0];
        wake_[1] = wake[1];
        thread_ = std::thread([this] { Run(); });
    }
    ~X11RawSource() override {
        stop_ = true;
        const char byte = 0;
        (void)!write(wake_[1], &byte, 1);
        thread_.join();
        close(wake_[0]);
        close(wake_[1]);
        XCloseDisplay(display_);
    }

  private:
    void Run() {
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        while (!stop_) {
            while (!stop_ && XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                Handle(event);
            }
            if (stop_) {
                break;
            }
            poll(fds, 2, -1);
        }
    }

    void Handle(XEvent& event) {
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != opcode_ ||
            !XGetEventData(display_, cookie)) {
            return;
        }
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        switch (cookie->evtype) {
            case XI_RawKeyPress:
            case XI_RawKeyRelease: {
                const bool down = cookie->evtype == XI_RawKeyPress;
                if (const KeyRow* row =
                        KeyByEvdev(static_cast<unsigned>(raw->detail) - kKeycodeOffset)) {
                    sink_(RawKeyFromUsage(row->usage, down, (raw->flags & XIKeyRepeat) != 0));
                }
                break;
            }
            case XI_RawButtonPress:
            case XI_RawButtonRelease: {
                const bool down = cookie->evtype == XI_RawButtonPress;
                if (const USHORT flag = ButtonFlag(raw->detail, down); flag != 0) {
                    RAWINPUT input = RawMouseButton(flag, Pointer());
                    if (flag == RI_MOUSE_WHEEL) {
                        const int steps = raw->detail == kButtonWheelUp ? 1 : -1;
                        input.data.mouse.usButtonData =
                            static_cast<USHORT>(static_cast<short>(steps * WHEEL_DELTA));
                    }
                    sink_(input);
                }
                break;
            }
            default:
                break;
        }
        XFreeEventData(display_, cookie);
    }

    // Asked at each button event: raw events carry no position.
    POINT Pointer() {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned mask = 0;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y,
                      &mask);
        return POINT{rootX, rootY};
    }

    Display* display_;
    int opcode_;
    RawSink sink_;
    int wake_[2];
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

bool X11RawInputAvailable() {
    if (!HasDisplayForRawInput()) {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const bool available = XiOpcode(display) >= 0;
    XCloseDisplay(display);
    return available;
}

std::unique_ptr<SystemRawSource> StartX11RawSource(RawSink sink) {
    if (!HasDisplayForRawInput()) {
        return nullptr;
    }
    // Xlib connections are not shared between threads here: this one belongs to the source.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    const int opcode = XiOpcode(display);
    int wake[2] = {-1, -1};
    if (opcode < 0 || pipe(wake) != 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return std::make_unique<X11RawSource>(display, opcode, wake, std::move(sink));
}

}  // namespace DUI::detail
