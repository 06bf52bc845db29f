#pragma once
// The part of the window system that differs between a real display and the in-memory one.
// Calls come from the window's own thread unless a comment says otherwise.

#include <memory>
#include <string>

#include "platform/window_state.h"
#include "tessel/platform/raw_input.h"
#include "tessel/platform/window.h"

namespace DUI::detail {

class Backend {
  public:
    virtual ~Backend() = default;
    virtual BackendKind Kind() const = 0;
    virtual bool Create(NativeWindow* window) = 0;
    virtual void Destroy(NativeWindow* window) = 0;
    // Visible or state changed; activate is false for the no-activation show commands and for
    // WS_EX_NOACTIVATE windows, which must leave the focus where it is.
    virtual void Show(NativeWindow* window, bool activate) = 0;
    virtual void Place(NativeWindow* window) = 0;  // rect changed
    virtual void SetTitle(NativeWindow*) {}
    virtual void SetIcon(NativeWindow*, const Image*) {}
    virtual void SetOpacity(NativeWindow*) {}
    virtual void SetTopmost(NativeWindow*) {}
    virtual void Raise(NativeWindow*) {}
    // Raise and activate past the display's focus-stealing prevention.
    virtual void ForceRaise(NativeWindow* window) { Raise(window); }
    // The window's frame has been updated in rect.
    virtual void Present(NativeWindow* window, const CRect& rect) = 0;
    virtual void SetCursor(int cursorId) { (void)cursorId; }
    virtual void Capture(bool on) { (void)on; }
    // A left press on the window's caption: move the window with the pointer until release.
    virtual void BeginMove(NativeWindow*) {}
    virtual bool WorkArea(RECT* rect) = 0;
    virtual bool ScreenSize(int* width, int* height) = 0;
    virtual UINT Dpi() = 0;
    virtual bool PerPixelAlpha() const = 0;
    // Turns pending display events into posted messages; true when any was posted.
    virtual bool PumpEvents() { return false; }
    // Milliseconds a waiting thread may block before PumpEvents must run again (0 = forever).
    virtual int PollIntervalMs() const { return 0; }
    // The pointer's position on the screen wherever it is; false when only the last position
    // seen inside our windows is known.
    virtual bool GlobalCursorPos(POINT*) { return false; }
    // The key's label in the user's layout (empty: the English one is used).
    virtual std::wstring KeyLabel(unsigned usage) {
        (void)usage;
        return {};
    }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when no display can be opened.
std::unique_ptr<Backend> MakeSdlBackend();

// For backends and the system-wide source: hand a raw event to the registered windows (any
// thread).
void DeliverRawInput(const RAWINPUT& input, bool systemWide);
// For backends: hand an event to the window system as a posted message.
bool PostFromBackend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Moves or resizes without asking the backend (the display already did it).
void NoteWindowRectFromBackend(HWND hwnd, const CRect& rect);
// The window's rectangle in screen coordinates (empty for a dead window).
CRect WindowRectForBackend(HWND hwnd);
// True once after TrackMouseEvent asked for a leave notification; the request is used up.
bool TakeLeaveRequest(HWND hwnd);

}  // namespace DUI::detail
