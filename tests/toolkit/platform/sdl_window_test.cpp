// Real windows on a private Xvfb display without a window manager (skipped when Xvfb cannot
// start): a click goes through the X server to the dialog, pop-ups shown without activation
// leave the keyboard focus where it was, and the display's size is the server's.
#include <gtest/gtest.h>

#include "support/wait.h"
#include "tessel/core/control_factory.h"
#include "tessel/core/mdialog.h"
#include "tessel/platform/keyboard.h"
#include "tessel/platform/raw_input.h"
#include "tessel/platform/window.h"
#include "xvfb_server.h"

// After the toolkit's headers: Xlib's macros would otherwise reach them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace DUI;
using namespace std::chrono_literals;

namespace {

class Button : public MControlFont {
  public:
    Button(MObject* parent, unsigned id, CRect rect)
        : MControlFont(parent, id, rect, L"OK", 1, 1, 1) {}
    void DrawControl(HDC& hdc, CRect) override {
        if (BeginCachedDraw(hdc)) {
            Graphics g(GetMemDC());
            const CRect r = GetRect();
            g.FillRect(CRect(0, 0, r.Width(), r.Height()), 0xFF3060C0);
        }
        EndCachedDraw(hdc);
    }
    int OnControlLButtonUp(unsigned, CPoint point) override {
        if (GetRect().PtInRect(point)) {
            SendMessageW(2, 0, 0);
        }
        return 1;
    }
};

class ClickDialog : public MDialog {
  public:
    const wchar_t* GetWindowClassName() const override { return L"TesselSdlTestDialog"; }
    void InitUI(CRect) override {
        button = new Button(this, 7, CRect(40, 40, 140, 80));
        GetPaintManager().AddControl(button, 1);
    }
    long OnMessage(unsigned id, unsigned code, unsigned, long) override {
        if (id == 7 && code == 2) {
            ++clicks;
        }
        return 0;
    }
    Button* button = nullptr;
    int clicks = 0;
};

// X keycodes of the server's default map (Linux input code + 8).
constexpr unsigned kKeycodeA = 30 + 8;
constexpr unsigned kKeycodeRightCtrl = 97 + 8;
constexpr unsigned kButtonForward = 9;

// Records the key messages and raw input a window receives.
class KeyDialog : public ClickDialog {
  public:
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override {
        if (msg == WM_KEYDOWN || msg == WM_KEYUP) {
            keys.push_back(MSG{GetSafeHwnd(), msg, wParam, lParam});
        } else if (msg == WM_INPUT) {
            RAWINPUT input;
            if (GetRawInputData(lParam, &input)) {
                raw.push_back(input);
                rawSources.push_back(wParam);
            }
        }
        return ClickDialog::OnWindowMessage(msg, wParam, lParam);
    }
    std::vector<MSG> keys;
    std::vector<RAWINPUT> raw;
    std::vector<WPARAM> rawSources;
};

bool RegisterRaw(HWND target, DWORD flags) {
    const RAWINPUTDEVICE devices[] = {
        {HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_MOUSE, flags, target},
        {HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_KEYBOARD, flags, target}};
    return RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
}

class SdlWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        tessel_test::XvfbServer* server = tessel_test::SharedXvfb();
        if (server == nullptr) {
            GTEST_SKIP() << "Xvfb could not be started";
        }
        if (!UseBackend(BackendKind::Sdl)) {
            GTEST_SKIP() << "no SDL video on " << server->Display();
        }
        display_ = XOpenDisplay(server->Display().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        UseBackend(BackendKind::Headless);
    }
    // Waits until the dialog's first frame is on the screen.
    static bool Shown(ClickDialog& dialog) {
        return pellora::testing::WaitFor([&] {
            MWindow::PumpUntilIdle();
            auto frame = GetWindowFrame(dialog.GetSafeHwnd());
            return frame && frame->GetPixel(60, 60) == 0xFF3060C0u;
        });
    }
    ::Window FocusedWindow() {
        ::Window focus = 0;
        int revert = 0;
        XSync(display_, False);
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }
    // Another program's window (a game, say) holding the keyboard.
    ::Window FocusedOtherWindow() {
        const ::Window game =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 200, 0, 0, 0);
        XMapWindow(display_, game);
        XSync(display_, False);
        EXPECT_TRUE(pellora::testing::WaitFor([&] {
            XWindowAttributes attributes;
            XGetWindowAttributes(display_, game, &attributes);
            return attributes.map_state == IsViewable;
        }));
        XSetInputFocus(display_, game, RevertToParent, CurrentTime);
        EXPECT_EQ(FocusedWindow(), game);
        return game;
    }
    void Key(unsigned keycode) {
        XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
        XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
        XFlush(display_);
    }
    Display* display_ = nullptr;
};

TEST_F(SdlWindow, ARealWindowIsClickedAndTheDialogHearsTheButton) {
    ClickDialog dialog;
    ASSERT_NE(dialog.Create(nullptr, L"Tessel", WS_POPUP, 0, CRect(100, 100, 300, 220)), nullptr);
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Shown(dialog));
    RECT rect;
    GetWindowRect(dialog.GetSafeHwnd(), &rect);
    // Through the X server, as a user's click arrives. The window manager-less server places the
    // window where it was asked; read back the position SDL reports.
    const CRect r(rect);
    XTestFakeMotionEvent(display_, -1, r.left + 60, r.top + 60, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    EXPECT_TRUE(pellora::testing::WaitFor([&] {
        MWindow::PumpUntilIdle();
        return dialog.clicks == 1;
    }));
    dialog.DestroyWindow();
}

TEST_F(SdlWindow, PopUpsShownWithoutActivationLeaveTheKeyboardWithTheWindowInFront) {
    // Another program's window (a game, say) holds the keyboard.
    const ::Window game =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 200, 0, 0, 0);
    XMapWindow(display_, game);
    XSync(display_, False);
    ASSERT_TRUE(pellora::testing::WaitFor([&] {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, game, &attributes);
        return attributes.map_state == IsViewable;
    }));
    XSetInputFocus(display_, game, RevertToParent, CurrentTime);
    ASSERT_EQ(FocusedWindow(), game);

    ClickDialog na;
    ClickDialog noActivate;
    ClickDialog flagged;
    ASSERT_NE(na.Create(nullptr, L"na", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                        CRect(300, 100, 500, 220)),
              nullptr);
    ASSERT_NE(noActivate.Create(nullptr, L"noactivate", WS_POPUP, 0, CRect(300, 250, 500, 370)),
              nullptr);
    ASSERT_NE(flagged.Create(nullptr, L"flagged", WS_POPUP, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                             CRect(300, 400, 500, 520)),
              nullptr);
    na.ShowWindow(SW_SHOWNA);
    noActivate.ShowWindow(SW_SHOWNOACTIVATE);
    flagged.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Shown(na));
    ASSERT_TRUE(Shown(noActivate));
    ASSERT_TRUE(Shown(flagged));
    EXPECT_EQ(FocusedWindow(), game);

    // The check can fail: an ordinary show does take the keyboard.
    ClickDialog ordinary;
    ASSERT_NE(ordinary.Create(nullptr, L"ordinary", WS_POPUP, 0, CRect(550, 100, 750, 220)),
              nullptr);
    ordinary.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Shown(ordinary));
    EXPECT_TRUE(pellora::testing::WaitFor([&] { return FocusedWindow() != game; }, 5s));
    for (ClickDialog* d : {&na, &noActivate, &flagged, &ordinary}) {
        d->DestroyWindow();
    }
    XDestroyWindow(display_, game);
}

TEST_F(SdlWindow, RecordingHearsKeysAndButtonsMeantForAnotherProgram) {
    ASSERT_TRUE(IsSystemWideRawInputAvailable());
    const ::Window game = FocusedOtherWindow();
    KeyDialog recorder;
    ASSERT_NE(recorder.Create(nullptr, L"recorder", WS_POPUP, 0, CRect(300, 100, 500, 220)),
              nullptr);
    recorder.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(RegisterRaw(recorder.GetSafeHwnd(), RIDEV_INPUTSINK));

    Key(kKeycodeA);
    Key(kKeycodeRightCtrl);
    XTestFakeMotionEvent(display_, -1, 700, 500, CurrentTime);
    XTestFakeButtonEvent(display_, kButtonForward, True, CurrentTime);
    XTestFakeButtonEvent(display_, kButtonForward, False, CurrentTime);
    XFlush(display_);
    ASSERT_TRUE(pellora::testing::WaitFor([&] {
        MWindow::PumpUntilIdle();
        return recorder.raw.size() >= 6;
    }));
    EXPECT_EQ(FocusedWindow(), game);  // heard, not taken
    EXPECT_TRUE(recorder.keys.empty());
    ASSERT_EQ(recorder.raw.size(), 6u);
    for (WPARAM source : recorder.rawSources) {
        EXPECT_EQ(source, RIM_INPUTSINK);
    }
    const RAWKEYBOARD& a = recorder.raw[0].data.keyboard;
    EXPECT_EQ(a.VKey, 'A');
    EXPECT_EQ(a.Flags, RI_KEY_MAKE);
    EXPECT_EQ(recorder.raw[1].data.keyboard.Flags, RI_KEY_BREAK);
    const RAWKEYBOARD& ctrl = recorder.raw[2].data.keyboard;
    EXPECT_EQ(ctrl.SideVKey, VK_RCONTROL);
    EXPECT_EQ(ctrl.Flags, RI_KEY_MAKE | RI_KEY_E0);
    const RAWINPUT& forward = recorder.raw[4];
    EXPECT_EQ(forward.header.dwType, RIM_TYPEMOUSE);
    EXPECT_EQ(forward.data.mouse.usButtonFlags, RI_MOUSE_BUTTON_5_DOWN);
    EXPECT_EQ(forward.pt.x, 700);
    EXPECT_EQ(forward.pt.y, 500);
    EXPECT_EQ(recorder.raw[5].data.mouse.usButtonFlags, RI_MOUSE_BUTTON_5_UP);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));  // the pointer is outside every window of ours
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 500);

    // Unregistered, the source stops and nothing more arrives.
    const RAWINPUTDEVICE removal{HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_KEYBOARD, RIDEV_REMOVE,
                                 nullptr};
    ASSERT_TRUE(RegisterRawInputDevices(&removal, 1, sizeof(removal)));
    const RAWINPUTDEVICE mouseRemoval{HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_MOUSE, RIDEV_REMOVE,
                                      nullptr};
    ASSERT_TRUE(RegisterRawInputDevices(&mouseRemoval, 1, sizeof(mouseRemoval)));
    Key(kKeycodeA);
    XSync(display_, False);
    MWindow::PumpUntilIdle();
    EXPECT_EQ(recorder.raw.size(), 6u);
    recorder.DestroyWindow();
    XDestroyWindow(display_, game);
}

TEST_F(SdlWindow, KeysTypedIntoOurWindowArriveTranslatedAndRaw) {
    KeyDialog dialog;
    ASSERT_NE(dialog.Create(nullptr, L"keys", WS_POPUP, 0, CRect(100, 100, 300, 220)), nullptr);
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Shown(dialog));
    ASSERT_TRUE(pellora::testing::WaitFor([&] {
        MWindow::PumpUntilIdle();
        return FocusedWindow() != PointerRoot && FocusedWindow() != None;
    }));
    ASSERT_TRUE(RegisterRaw(dialog.GetSafeHwnd(), 0));
    Key(kKeycodeRightCtrl);
    ASSERT_TRUE(pellora::testing::WaitFor([&] {
        MWindow::PumpUntilIdle();
        return dialog.keys.size() >= 2 && dialog.raw.size() >= 2;
    }));
    EXPECT_EQ(dialog.keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(dialog.keys[0].wParam, VK_CONTROL);
    EXPECT_EQ(dialog.keys[0].lParam, 1 | (0x1DL << 16) | KF_EXTENDED);
    EXPECT_EQ(dialog.keys[1].message, WM_KEYUP);
    EXPECT_EQ(dialog.rawSources[0], RIM_INPUT);
    EXPECT_EQ(dialog.raw[0].data.keyboard.SideVKey, VK_RCONTROL);
    wchar_t name[32];
    EXPECT_GT(GetKeyNameTextW(dialog.keys[0].lParam, name, 32), 0);
    const RAWINPUTDEVICE removal[] = {
        {HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_KEYBOARD, RIDEV_REMOVE, nullptr},
        {HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_MOUSE, RIDEV_REMOVE, nullptr}};
    RegisterRawInputDevices(removal, 2, sizeof(RAWINPUTDEVICE));
    dialog.DestroyWindow();
}

TEST_F(SdlWindow, TheDisplaysSizeAndDpiComeFromTheServer) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetDisplayDpi(), USER_DEFAULT_SCREEN_DPI);  // no desktop scale set
}

}  // namespace
