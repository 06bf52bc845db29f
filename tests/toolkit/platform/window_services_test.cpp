// What the application's windows ask of the window system beyond messages: work handed to the
// window thread, showing without activation, finding and raising windows, the display's size
// and DPI, and repaints requested while a paint runs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/wait.h"
#include "tessel/platform/window.h"

using namespace DUI;

namespace {

// Set by a test to act in the middle of a paint, between BeginPaint and EndPaint.
std::function<void(HWND)>* g_duringPaint = nullptr;
int g_paints = 0;

LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        ++g_paints;
        if (g_duringPaint != nullptr && *g_duringPaint) {
            (*g_duringPaint)(hwnd);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class WindowServices : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(UseBackend(BackendKind::Headless));
        WNDCLASSEXW wc;
        wc.lpfnWndProc = PaintingProc;
        wc.lpszClassName = L"TesselServices";
        RegisterClassExW(&wc);
        WNDCLASSEXW other;
        other.lpfnWndProc = DefWindowProcW;
        other.lpszClassName = L"TesselServicesOther";
        RegisterClassExW(&other);
        g_paints = 0;
    }
    void TearDown() override {
        for (HWND w : created_) {
            DestroyWindow(w);
        }
        PumpPendingMessages();
        g_duringPaint = nullptr;
    }
    HWND Make(const wchar_t* title, DWORD exStyle = 0, const wchar_t* cls = L"TesselServices") {
        HWND w = CreateWindowExW(exStyle, cls, title, WS_POPUP, 0, 0, 100, 80, nullptr, nullptr,
                                 nullptr, nullptr);
        created_.push_back(w);
        return w;
    }
    std::vector<HWND> created_;
};

TEST_F(WindowServices, CallbacksRunOnTheWindowThreadInOrderWithPostedMessages) {
    HWND w = Make(L"main");
    const auto windowThread = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<bool> ranElsewhere{false};
    std::thread worker([&] {
        PostMessageW(w, WM_APP + 1, 0, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(PostCallback(w, [&, i] {
                ranElsewhere = ranElsewhere || std::this_thread::get_id() != windowThread;
                order.push_back(i);
            }));
        }
    });
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs before the window thread pumps
    std::vector<UINT> seen;
    PumpPendingMessages([&](MSG& msg) {
        seen.push_back(msg.message);
        return false;
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(ranElsewhere);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], WM_APP + 1);
    EXPECT_EQ(seen[1], WM_DUI_CALLBACK);
}

TEST_F(WindowServices, ACallbackForADestroyedWindowIsDroppedUnrunAndReleased) {
    HWND w = Make(L"gone");
    auto token = std::make_shared<int>(7);
    bool ran = false;
    ASSERT_TRUE(PostCallback(w, [&ran, token] { ran = *token == 7; }));
    EXPECT_EQ(token.use_count(), 2);
    DestroyWindow(w);
    EXPECT_EQ(token.use_count(), 1);  // the capture went with the window
    PumpPendingMessages();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(PostCallback(w, [] {}));
    EXPECT_FALSE(PostCallback(nullptr, [] {}));
}

TEST_F(WindowServices, PopUpsShownWithoutActivationLeaveTheForegroundAlone) {
    HWND front = Make(L"front");
    ShowWindow(front, SW_SHOW);
    ASSERT_EQ(GetForegroundWindow(), front);
    HWND na = Make(L"na");
    HWND noActivate = Make(L"noactivate");
    HWND flagged = Make(L"flagged", WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    HWND positioned = Make(L"positioned");
    ShowWindow(na, SW_SHOWNA);
    ShowWindow(noActivate, SW_SHOWNOACTIVATE);
    ShowWindow(flagged, SW_SHOW);
    SetWindowPos(positioned, HWND_TOPMOST, 5, 5, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    for (HWND w : {na, noActivate, flagged, positioned}) {
        EXPECT_TRUE(IsWindowVisible(w));
    }
    EXPECT_EQ(GetForegroundWindow(), front);
    EXPECT_EQ(GetFocus(), front);
    HWND ordinary = Make(L"ordinary");
    ShowWindow(ordinary, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), ordinary);
}

TEST_F(WindowServices, WindowsAreFoundByTitleOrClassTopmostFirstAndRaisedByForce) {
    HWND a = Make(L"Menu Window");
    HWND b = Make(L"ComboWnd", 0, L"TesselServicesOther");
    HWND c = Make(L"Menu Window", 0, L"TesselServicesOther");
    EXPECT_EQ(FindWindowsW(nullptr, L"Menu Window"), (std::vector<HWND>{c, a}));
    EXPECT_EQ(FindWindowW(nullptr, L"ComboWnd"), b);
    EXPECT_EQ(FindWindowW(L"TesselServices", nullptr), a);
    EXPECT_EQ(FindWindowW(L"TesselServices", L"ComboWnd"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"MessageBox"), nullptr);

    ShowWindow(c, SW_SHOW);
    ShowWindow(a, SW_SHOWNA);
    ASSERT_EQ(GetForegroundWindow(), c);
    EXPECT_TRUE(BringWindowToTop(a));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(FindWindowW(nullptr, L"Menu Window"), a);
    DestroyWindow(a);
    EXPECT_EQ(FindWindowW(nullptr, L"Menu Window"), c);
    EXPECT_FALSE(BringWindowToTop(a));
}

TEST_F(WindowServices, TheDisplaysSizeDpiAndWorkAreaAreReported) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetDisplayDpi(), USER_DEFAULT_SCREEN_DPI);
    SetHeadlessDisplayForTesting(1366, 768, 120, CRect(0, 0, 1366, 728));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(42), 0);
    EXPECT_EQ(GetDisplayDpi(), 120u);
    RECT work;
    ASSERT_TRUE(GetWorkArea(&work));
    EXPECT_EQ(CRect(work), CRect(0, 0, 1366, 728));
    SetHeadlessDisplayForTesting(1920, 1080, USER_DEFAULT_SCREEN_DPI, CRect(0, 0, 1920, 1040));
}

TEST_F(WindowServices, ARepaintRequestedWhileTheWindowPaintsIsPaintedNext) {
    HWND w = Make(L"paints");
    ShowWindow(w, SW_SHOW);
    PumpPendingMessages();
    ASSERT_EQ(g_paints, 1);
    // Another thread asks once for a repaint after the paint took its region.
    bool asked = false;
    std::function<void(HWND)> request = [&asked](HWND hwnd) {
        if (asked) {
            return;
        }
        asked = true;
        std::thread worker([hwnd] {
            const RECT r = CRect(5, 5, 15, 15);
            InvalidateRect(hwnd, &r, false);
        });
        worker.join();
    };
    g_duringPaint = &request;
    InvalidateRect(w, nullptr, false);
    EXPECT_EQ(PumpPendingMessages(), 2);
    EXPECT_EQ(g_paints, 3);
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(w, &pending));
}

TEST_F(WindowServices, UpdateWindowPaintsAtOnceAndAProcedureThatIgnoresPaintsDoesNotSpin) {
    HWND w = Make(L"update");
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(g_paints, 1);
    EXPECT_TRUE(UpdateWindow(w));  // nothing invalid: no paint
    EXPECT_EQ(g_paints, 1);
    HWND lazy = Make(L"lazy", 0, L"TesselServicesOther");
    ShowWindow(lazy, SW_SHOW);
    EXPECT_EQ(PumpPendingMessages(), 1);
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(lazy, &pending));
}

}  // namespace
