// Desktop queries over Xlib for the SDL backend.
#include "platform/x11_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace DUI::detail {
namespace {

// _NET_ACTIVE_WINDOW's source indication: 2 is a pager or task bar acting for the user.
constexpr long kSourcePager = 2;

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool NativeOf(SDL_Window* window, X11Window* out) {
    if (window == nullptr || !OnX11()) {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    out->display = info.info.x11.display;
    out->window = info.info.x11.window;
    return true;
}

}  // namespace

UINT X11DesktopDpi() {
    if (!OnX11()) {
        return 0;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    UINT dpi = 0;
    if (const char* resources = XResourceManagerString(display); resources != nullptr) {
        const std::string text(resources);
        const std::string key = "Xft.dpi:";
        if (const auto at = text.find(key); at != std::string::npos) {
            const double value = std::strtod(text.c_str() + at + key.size(), nullptr);
            if (value > 0 && value < 10000) {
                dpi = static_cast<UINT>(std::lround(value));
            }
        }
    }
    XCloseDisplay(display);
    return dpi;
}

bool X11ForceActivate(SDL_Window* window) {
    X11Window native;
    if (!NativeOf(window, &native)) {
        return false;
    }
    Display* display = native.display;
    const Window xwindow = native.window;
    const Window root = DefaultRootWindow(display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool managed = supported != None &&
                         XGetWindowProperty(display, root, supported, 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &after, &data) == Success &&
                         count > 0;
    if (data != nullptr) {
        XFree(data);
    }
    if (managed) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = xwindow;
        event.xclient.message_type = active;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kSourcePager;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(display, xwindow);
        XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    }
    XFlush(display);
    return true;
}

}  // namespace DUI::detail

namespace DUI::detail {

bool X11ShowWithoutActivation(SDL_Window* window) {
    X11Window native;
    if (!NativeOf(window, &native)) {
        return false;
    }
    const Atom userTime = XInternAtom(native.display, "_NET_WM_USER_TIME", False);
    const long never = 0;
    XChangeProperty(native.display, native.window, userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&never), 1);
    XMapRaised(native.display, native.window);
    // Let SDL see the map before anything else asks it about the window: until it does, it
    // takes the window for hidden and would ignore a hide.
    XSync(native.display, False);
    SDL_PumpEvents();
    return true;
}

}  // namespace DUI::detail
