#include "shell/screenshot.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "tessel/platform/window.h"

namespace pellora {

namespace {

// Finding the mouse and reading it takes a few seconds at most, even through a receiver.
constexpr std::chrono::seconds kDeviceWait{30};
constexpr std::chrono::milliseconds kPumpPause{5};

// Runs the window's messages until the worker has nothing left and nothing is posted.
bool PumpUntilDeviceIdle(DeviceMainDlg& window) {
    const auto end = std::chrono::steady_clock::now() + kDeviceWait;
    while (std::chrono::steady_clock::now() < end) {
        DUI::MWindow::PumpUntilIdle();
        if (window.Worker() != nullptr &&
            window.Worker()->WaitUntilIdle(std::chrono::milliseconds(0)) &&
            window.Posted().Pending() == 0) {
            DUI::MWindow::PumpUntilIdle();
            return true;
        }
        std::this_thread::sleep_for(kPumpPause);
    }
    return false;
}

}  // namespace

bool IsScreenshotView(const std::string& name) {
    for (const char* view : kScreenshotViews) {
        if (name == view) {
            return true;
        }
    }
    return false;
}

int TakeScreenshot(DeviceMainDlg& window, const std::filesystem::path& file,
                   const std::string& view) {
    window.ShowWindow(DUI::SW_SHOW);
    if (!PumpUntilDeviceIdle(window)) {
        std::fprintf(stderr, "pellora: the device did not answer in time\n");
        return 1;
    }
    if (view != "home" && view != "system") {
        if (!window.DevicePresent()) {
            std::fprintf(stderr, "pellora: no mouse to show the %s page of\n", view.c_str());
            return 1;
        }
        const int opened = window.DevicesOpened();
        window.OnMessage(mainwnd::kDeviceList, mainwnd::kClicked, 0, 0);
        // The worker opens the model on its own thread; wait for its report, then for the
        // reads it queued.
        const auto end = std::chrono::steady_clock::now() + kDeviceWait;
        while (window.DevicesOpened() == opened && std::chrono::steady_clock::now() < end) {
            DUI::MWindow::PumpUntilIdle();
            std::this_thread::sleep_for(kPumpPause);
        }
        PumpUntilDeviceIdle(window);
    }
    if (!window.ShowNamedView(view)) {
        std::fprintf(stderr, "pellora: the mouse has no %s page\n", view.c_str());
        return 1;
    }
    DUI::MWindow::PumpUntilIdle();
    window.GetPaintManager().Invalidate();
    DUI::MWindow::PumpUntilIdle();
    const auto frame = DUI::GetWindowFrame(window.GetSafeHwnd());
    if (!frame || !frame->SavePng(file.string())) {
        std::fprintf(stderr, "pellora: cannot write %s\n", file.string().c_str());
        return 1;
    }
    return 0;
}

}  // namespace pellora
