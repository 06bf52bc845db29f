// Real windows through SDL2: one borderless SDL window per native window, frames copied into
// the window surface, SDL events turned into posted window messages.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/backend.h"
#include "platform/key_table.h"
#include "platform/x11_desktop.h"
#include "tessel/platform/text.h"

namespace DUI::detail {
namespace {

// The raw flag of a mouse button, SDL's X1 and X2 being back and forward.
USHORT RawButtonFlag(Uint8 button, bool down) {
    // Buttons other than these five give 0, which Translate takes as no raw event.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return down ? RI_MOUSE_LEFT_BUTTON_DOWN : RI_MOUSE_LEFT_BUTTON_UP;
        case SDL_BUTTON_RIGHT:
            return down ? RI_MOUSE_RIGHT_BUTTON_DOWN : RI_MOUSE_RIGHT_BUTTON_UP;
        case SDL_BUTTON_MIDDLE:
            return down ? RI_MOUSE_MIDDLE_BUTTON_DOWN : RI_MOUSE_MIDDLE_BUTTON_UP;
        case SDL_BUTTON_X1:
            return down ? RI_MOUSE_BUTTON_4_DOWN : RI_MOUSE_BUTTON_4_UP;
        case SDL_BUTTON_X2:
            return down ? RI_MOUSE_BUTTON_5_DOWN : RI_MOUSE_BUTTON_5_UP;
        default:
            return 0;
    }
}

// Maps SDL window ids to native windows in byId_, turns SDL events into posted messages during
// PumpEvents, and moves a window dragged by its caption between pumps through moving_. Only the
// creating thread pumps; mutex_ guards the id map and the drag state.
class SdlBackend final : public Backend {
  public:
    // Remembers the creating thread; PumpEvents does nothing on any other.
    SdlBackend() : thread_(std::this_thread::get_id()) {}
    // Frees the cached system cursors; SDL windows are destroyed through Destroy, not here.
    ~SdlBackend() override {
        for (auto& [id, cursor] : cursors_) {
            SDL_FreeCursor(cursor);
        }
    }

    BackendKind Kind() const override { return BackendKind::Sdl; }

    // Windows start hidden and borderless and appear only through Show; a tool window also stays
    // off the taskbar.
    bool Create(NativeWindow* w) override {
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
        if ((w->exStyle & WS_EX_TOOLWINDOW) != 0) {
            flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_UTILITY;
        }
        if ((w->exStyle & WS_EX_TOPMOST) != 0) {
            flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        }
        const std::string title = WideToUtf8(w->title);
        // SDL needs a positive size, so an empty rect gives a 1 x 1 window.
        SDL_Window* window =
            SDL_CreateWindow(title.c_str(), w->rect.left, w->rect.top, std::max(1, w->rect.Width()),
                             std::max(1, w->rect.Height()), flags);
        if (window == nullptr) {
            return false;
        }
        // The SDL window lives in backendData from here until Destroy clears it.
        w->backendData = window;
        std::lock_guard lock(mutex_);
        // Registered after creation so that Find resolves events for the new id.
        byId_[SDL_GetWindowID(window)] = w;
        return true;
    }

    void Destroy(NativeWindow* w) override {
        auto* window = static_cast<SDL_Window*>(w->backendData);
        if (window == nullptr) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            byId_.erase(SDL_GetWindowID(window));
            // A drag in progress for this window is dropped so FollowMove never moves a destroyed
            // window.
            if (moving_ == w) {
                moving_ = nullptr;
            }
        }
        SDL_DestroyWindow(window);
        w->backendData = nullptr;
    }

    void Show(NativeWindow* w, bool activate) override {
        auto* window = static_cast<SDL_Window*>(w->backendData);
        if (!w->visible) {
            SDL_HideWindow(window);
            return;
        }
        // The X11 helper tries a show that leaves focus alone; SDL's own show, with the
        // no-activation hint matching activate, is used when activation is wanted, when the window
        // is already shown, or when the helper returns false.
        if (activate || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0 ||
            !X11ShowWithoutActivation(window)) {
            SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, activate ? "0" : "1");
            SDL_ShowWindow(window);
        }
        // Show state 1 minimizes; any other state restores.
        if (w->showState == 1) {
            SDL_MinimizeWindow(window);
        } else {
            SDL_RestoreWindow(window);
        }
    }

    // Moves first, then resizes, with the same 1-pixel minimum as Create.
    void Place(NativeWindow* w) override {
        auto* window = static_cast<SDL_Window*>(w->backendData);
        SDL_SetWindowPosition(window, w->rect.left, w->rect.top);
        SDL_SetWindowSize(window, std::max(1, w->rect.Width()), std::max(1, w->rect.Height()));
    }

    void SetTitle(NativeWindow* w) override {
        SDL_SetWindowTitle(static_cast<SDL_Window*>(w->backendData), WideToUtf8(w->title).c_str());
    }

    void SetIcon(NativeWindow* w, const Image* icon) override {
        // Wraps the icon's pixels without copying them; the temporary surface is freed right after
        // it is set.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(icon->Data()), icon->GetWidth(), icon->GetHeight(), 32,
            icon->Stride(), SDL_PIXELFORMAT_ARGB8888);
        if (surface != nullptr) {
            SDL_SetWindowIcon(static_cast<SDL_Window*>(w->backendData), surface);
            SDL_FreeSurface(surface);
        }
    }

    void SetOpacity(NativeWindow* w) override {
        // Alpha 0 to 255 maps to 0.0 to 1.0, so 128 gives about 0.5.
        SDL_SetWindowOpacity(static_cast<SDL_Window*>(w->backendData), w->alpha / 255.0f);
    }

    void SetTopmost(NativeWindow* w) override {
        SDL_SetWindowAlwaysOnTop(static_cast<SDL_Window*>(w->backendData),
                                 (w->exStyle & WS_EX_TOPMOST) != 0 ? SDL_TRUE : SDL_FALSE);
    }

    void Raise(NativeWindow* w) override {
        SDL_RaiseWindow(static_cast<SDL_Window*>(w->backendData));
    }

    // Restores a minimized window, raises it, then asks the X11 helper to activate it.
    void ForceRaise(NativeWindow* w) override {
        auto* window = static_cast<SDL_Window*>(w->backendData);
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
            SDL_RestoreWindow(window);
        }
        SDL_RaiseWindow(window);
        X11ForceActivate(window);
    }

    // Copies only the part of rect inside both the window surface and the frame: rect 0,0,500,500
    // with a 400 x 300 frame and an 800 x 600 surface copies 0,0,400,300.
    void Present(NativeWindow* w, const CRect& rect) override {
        auto* window = static_cast<SDL_Window*>(w->backendData);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr || !w->frame) {
            return;
        }
        CRect r;
        if (!r.IntersectRect(rect, CRect(0, 0, std::min(surface->w, w->frame->GetWidth()),
                                         std::min(surface->h, w->frame->GetHeight())))) {
            return;
        }
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            w->frame->Data(), w->frame->GetWidth(), w->frame->GetHeight(), 32, w->frame->Stride(),
            SDL_PIXELFORMAT_ARGB8888);
        if (source == nullptr) {
            return;
        }
        // Blend mode none copies the frame's pixels as they are instead of mixing them with what
        // the surface held.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
        SDL_BlitSurface(source, &area, surface, &area);
        SDL_FreeSurface(source);
        // Only the copied area is pushed to the screen.
        SDL_UpdateWindowSurfaceRects(window, &area, 1);
    }

    // Ids not matched below keep the arrow.
    void SetCursor(int id) override {
        SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
        switch (id) {
            case 32514:
                kind = SDL_SYSTEM_CURSOR_WAIT;
                break;
            case 32515:
                kind = SDL_SYSTEM_CURSOR_CROSSHAIR;
                break;
            case 32644:
                kind = SDL_SYSTEM_CURSOR_SIZEWE;
                break;
            case 32645:
                kind = SDL_SYSTEM_CURSOR_SIZENS;
                break;
            case 32649:
                kind = SDL_SYSTEM_CURSOR_HAND;
                break;
            default:
                break;  // help has no system shape in SDL: the arrow stands in
        }
        // One SDL cursor per shape is created on first use and cached until the destructor frees
        // it; a failed creation stays null and is retried on the next call.
        SDL_Cursor*& cursor = cursors_[kind];
        if (cursor == nullptr) {
            cursor = SDL_CreateSystemCursor(kind);
        }
        if (cursor != nullptr) {
            SDL_SetCursor(cursor);
        }
    }

    void Capture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

    // Stores the pointer's offset from the window's top-left corner; FollowMove keeps that offset
    // while the left button stays down.
    void BeginMove(NativeWindow* w) override {
        int gx = 0;
        int gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        std::lock_guard lock(mutex_);
        moving_ = w;
        grabX_ = gx - w->rect.left;
        grabY_ = gy - w->rect.top;
    }

    // Only display 0 is asked; on failure rect is left untouched and false is returned.
    bool WorkArea(RECT* rect) override {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
            return false;
        }
        *rect = CRect(bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h);
        return true;
    }

    bool ScreenSize(int* width, int* height) override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            return false;
        }
        *width = mode.w;
        *height = mode.h;
        return true;
    }

    UINT Dpi() override {
        // The desktop's scale setting, not the monitor's physical density: that is what the
        // start-up's scaling decision asks about.
        if (const UINT dpi = X11DesktopDpi(); dpi != 0) {
            return dpi;
        }
        return USER_DEFAULT_SCREEN_DPI;
    }

    bool PerPixelAlpha() const override { return false; }

    // Threads waiting for messages wake every 5 ms so PumpEvents can run.
    int PollIntervalMs() const override { return 5; }

    bool GlobalCursorPos(POINT* point) override {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        *point = POINT{x, y};
        return true;
    }

    // Unknown keys and null names give an empty label, so the caller falls back to the table's
    // English one.
    std::wstring KeyLabel(unsigned usage) override {
        const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(usage));
        const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "";
        return Utf8ToWide(name != nullptr ? name : "");
    }

    // The drag is followed before the queue is drained, so a pump first moves a dragged window and
    // then handles events.
    bool PumpEvents() override {
        if (std::this_thread::get_id() != thread_) {
            return false;
        }
        FollowMove();
        bool posted = false;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            // Translate is called before the or, so every event is handled even after one has
            // posted.
            posted = Translate(e) || posted;
        }
        return posted;
    }

  private:
    // Null for ids of windows not created here or already destroyed.
    HWND Find(Uint32 windowId) {
        std::lock_guard lock(mutex_);
        const auto it = byId_.find(windowId);
        return it == byId_.end() ? nullptr : it->second;
    }

    // Worked example: window at 100,50 and press at 130,60 give grab 30,10; with the pointer at
    // 200,90 the window is moved to 170,80.
    void FollowMove() {
        NativeWindow* w = nullptr;
        int grabX = 0;
        int grabY = 0;
        {
            std::lock_guard lock(mutex_);
            w = moving_;
            grabX = grabX_;
            grabY = grabY_;
        }
        if (w == nullptr) {
            return;
        }
        int gx = 0;
        int gy = 0;
        const Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
        // Releasing the left button anywhere ends the drag.
        if ((buttons & SDL_BUTTON_LMASK) == 0) {
            std::lock_guard lock(mutex_);
            moving_ = nullptr;
            return;
        }
        const CRect r = WindowRectForBackend(w);
        // A dead window has an empty rect; it is skipped and the drag state kept.
        if (r.IsRectNull()) {
            return;
        }
        // Moved through the window system like any caller, without resizing, reordering or
        // activating.
        SetWindowPos(w, nullptr, gx - grabX, gy - grabY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Button and Shift/Ctrl state for a mouse message's wParam; Alt has no flag here.
    static WPARAM MouseKeys() {
        WPARAM keys = 0;
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        if ((buttons & SDL_BUTTON_LMASK) != 0)
            keys |= MK_LBUTTON;
        if ((buttons & SDL_BUTTON_RMASK) != 0)
            keys |= MK_RBUTTON;
        if ((buttons & SDL_BUTTON_MMASK) != 0)
            keys |= MK_MBUTTON;
        const SDL_Keymod mod = SDL_GetModState();
        if ((mod & KMOD_SHIFT) != 0)
            keys |= MK_SHIFT;
        if ((mod & KMOD_CTRL) != 0)
            keys |= MK_CONTROL;
        return keys;
    }

    bool Translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                HWND w = Find(e.motion.windowID);
                // SDL's position is relative to the window, so the lParam is in client
                // coordinates.
                return w != nullptr && PostFromBackend(w, WM_MOUSEMOVE, MouseKeys(),
                                                       MAKELPARAM(e.motion.x, e.motion.y));
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                HWND w = Find(e.button.windowID);
                if (w == nullptr) {
                    return false;
                }
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The raw event carries screen coordinates, the window's top-left plus the event's
                // position; X1 and X2 get only this raw event, since no message follows for them.
                if (const USHORT flag = RawButtonFlag(e.button.button, down); flag != 0) {
                    const CRect r = WindowRectForBackend(w);
                    DeliverRawInput(
                        RawMouseButton(flag, POINT{r.left + e.button.x, r.top + e.button.y}),
                        false);
                }
                // Even click counts are double-clicks: clicks 2 and 4 give a DBLCLK message, click
                // 3 a plain down.
                const bool dbl = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
                UINT msg = 0;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    msg = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    msg = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    // The middle button has no double-click message here.
                    msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                } else {
                    return false;
                }
                return PostFromBackend(w, msg, MouseKeys(), MAKELPARAM(e.button.x, e.button.y));
            }
            case SDL_MOUSEWHEEL: {
                HWND w = Find(e.wheel.windowID);
                // Horizontal-only wheel events have y 0 and are dropped.
                if (w == nullptr || e.wheel.y == 0) {
                    return false;
                }
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                const CRect r = WindowRectForBackend(w);
                // One notch is one WHEEL_DELTA, signed; a flipped direction is turned back, so y 1
                // flipped gives -120.
                const int delta =
                    (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) *
                    WHEEL_DELTA;
                // The wheel position is in screen coordinates: window top-left plus the pointer's
                // window-relative position.
                return PostFromBackend(w, WM_MOUSEWHEEL,
                                       MAKEWPARAM(static_cast<int>(MouseKeys()), delta),
                                       MAKELPARAM(r.left + x, r.top + y));
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                HWND w = Find(e.key.windowID);
                const bool down = e.type == SDL_KEYDOWN;
                const bool repeat = e.key.repeat != 0;
                // The raw event goes out before the window check, so keys for windows not found
                // here still reach raw registrations.
                DeliverRawInput(RawKeyFromUsage(e.key.keysym.scancode, down, repeat), false);
                const KeyRow* row = KeyByUsage(e.key.keysym.scancode);
                if (w == nullptr || row == nullptr) {
                    return false;
                }
                KeyRow key = *row;
                // Keypad keys with Num Lock off use their navigation key: Num 1 becomes VK_END on
                // the same scan code.
                if (key.vkNoNumLock != 0 && (e.key.keysym.mod & KMOD_NUM) == 0) {
                    // The keypad without Num Lock: the navigation key, on the same scan code.
                    key.vk = key.vkNoNumLock;
                }
                // Rows without a virtual key, such as Num = or Ro, give only the raw event.
                if (key.vk == VK_NONE) {
                    return false;
                }
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                const UINT msg =
                    alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
                // wParam is generic, VK_LSHIFT becoming VK_SHIFT, while lParam keeps the row's
                // scan code and extended flag, which tell the sides apart.
                return PostFromBackend(w, msg, GenericVk(key.vk),
                                       KeyLParam(key, down, repeat, alt));
            }
            case SDL_TEXTINPUT: {
                HWND w = Find(e.text.windowID);
                if (w == nullptr) {
                    return false;
                }
                // Each UTF-16 unit gets its own WM_CHAR, so a character outside the basic plane
                // sends two, a surrogate pair; lParam 1 is a repeat count of one.
                for (const char16_t unit : WideToUtf16(Utf8ToWide(e.text.text))) {
                    PostFromBackend(w, WM_CHAR, unit, 1);
                }
                return true;
            }
            case SDL_WINDOWEVENT: {
                HWND w = Find(e.window.windowID);
                if (w == nullptr) {
                    return false;
                }
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return PostFromBackend(w, WM_CLOSE, 0, 0);
                    case SDL_WINDOWEVENT_EXPOSED:
                        // An exposed window is repainted by invalidating its whole area.
                        return InvalidateRect(w, nullptr, false);
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // SDL reports the new size; the top-left stays where the window system has
                        // it, and the display has already resized, so the backend is not asked
                        // again.
                        CRect r = WindowRectForBackend(w);
                        r.right = r.left + e.window.data1;
                        r.bottom = r.top + e.window.data2;
                        NoteWindowRectFromBackend(w, r);
                        return true;
                    }
                    case SDL_WINDOWEVENT_MOVED: {
                        CRect r = WindowRectForBackend(w);
                        // Example: rect 10,10,110,60 moved to 40,20 becomes 40,20,140,70.
                        r.OffsetRect(e.window.data1 - r.left, e.window.data2 - r.top);
                        NoteWindowRectFromBackend(w, r);
                        // A move posts nothing, so it does not count as posted.
                        return false;
                    }
                    case SDL_WINDOWEVENT_LEAVE:
                        // WM_MOUSELEAVE goes out only while a TrackMouseEvent request is pending,
                        // and that request is used up.
                        return TakeLeaveRequest(w) && PostFromBackend(w, WM_MOUSELEAVE, 0, 0);
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Focus changes are reported as nonclient activation: 0 on loss, 1 on
                        // gain.
                        return PostFromBackend(w, WM_NCACTIVATE, 0, 0);
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        return PostFromBackend(w, WM_NCACTIVATE, 1, 0);
                    default:
                        return false;
                }
            }
            default:
                return false;
        }
    }

    std::thread::id thread_;
    std::mutex mutex_;
    // SDL window id to native window; filled by Create, emptied by Destroy, read by Find, each
    // under mutex_.
    std::map<Uint32, HWND> byId_;
    // Keyed by SDL system cursor; touched only by SetCursor and the destructor.
    std::map<int, SDL_Cursor*> cursors_;
    // The window being dragged by its caption, or null; together with grabX_ and grabY_ it is
    // guarded by mutex_.
    NativeWindow* moving_ = nullptr;
    int grabX_ = 0;
    int grabY_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
    // No backend without an X11 or Wayland display named in the environment; an empty variable
    // counts as none.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return nullptr;
    }
    // Hints are set before the video subsystem starts so it sees them; a click on an unfocused
    // window is delivered rather than only focusing it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Frames are copied into plain window surfaces: no GL context (and no driver threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only video is started; failure gives null just as having no display does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace DUI::detail
