// pellora: the desktop program. Starts the device side, creates the main window and runs it
// until one of its exits ends the program.
//
//   pellora [OPTIONS] [-hide]                 the window (hidden at start with -hide)
//   pellora --screenshot FILE [--page NAME]   the window's picture, then the end

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/device_manager.h"
#include "platform/command_line.h"
#include "platform/folders.h"
#include "platform/trace.h"
#include "shell/device_main_dlg.h"
#include "shell/device_startup.h"
#include "shell/screenshot.h"
#include "shell/signal_watcher.h"
#include "store/device_database.h"
#include "tessel/core/manager.h"
#include "tessel/platform/text.h"
#include "tessel/platform/window.h"

namespace {

constexpr int kExitAnotherInstance = 0;
constexpr int kExitLoopEnded = 1;
constexpr int kExitBadArgument = 2;

struct ShellOptions {
    bool hide = false;
    std::string screenshot;
    std::string page = "home";
};

// The program's own arguments, after the global options were taken out. "-hide" counts
// anywhere, also inside a longer word, as the autostart entry may carry it.
bool ParseShellOptions(const std::vector<std::string>& rest, ShellOptions& out,
                       std::string& error) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        if (a == "--screenshot" || a == "--page") {
            if (i + 1 >= rest.size()) {
                error = a + " needs a value";
                return false;
            }
            (a == "--screenshot" ? out.screenshot : out.page) = rest[++i];
        } else if (a.find("-hide") != std::string::npos) {
            out.hide = true;
        }
    }
    if (!pellora::IsScreenshotView(out.page)) {
        error = "--page: unknown view '" + out.page + "'";
        return false;
    }
    return true;
}

const char kUsage[] =
    "Usage: pellora [OPTIONS] [-hide]\n"
    "       pellora [OPTIONS] --screenshot FILE [--page "
    "home|keys|dpi|macro|lighting|mouse|system]\n\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace pellora;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseGlobalOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "pellora: %s\n", parsed.error.c_str());
        return kExitBadArgument;
    }
    if (parsed.options.help) {
        std::printf("%s%s", kUsage, GlobalOptionsUsage());
        return 0;
    }
    ShellOptions shell;
    std::string error;
    if (!ParseShellOptions(parsed.options.rest, shell, error)) {
        std::fprintf(stderr, "pellora: %s\n", error.c_str());
        return kExitBadArgument;
    }
    ApplyGlobalOptions(parsed.options);
    // Before any thread exists, so that every thread inherits the blocked signals.
    SignalWatcher::Block();

    DeviceStartup device;
    if (!StartDeviceSide(parsed.options, device, error)) {
        std::fprintf(stderr, "pellora: %s\n", error.c_str());
        return kExitBadArgument;
    }
    DUI::Manager::SetExeFolder(DUI::Utf8ToWide((AppDir() / "").string()));
    EnsureDataFolders();
    (void)kExitAnotherInstance;

    int exit_code = kExitLoopEnded;
    ShellHooks hooks;
    hooks.end_program = [&exit_code](int code) {
        exit_code = code;
        DUI::PostQuitMessage(code);
    };
    DeviceMainDlg window(DeviceSide{&DeviceManager::Instance(), &DeviceDatabase::Instance(),
                                    &DUI::Clock::Real(), device.catalog},
                         std::move(hooks));
    if (!window.CreateMainWindow()) {
        std::fprintf(stderr, "pellora: cannot create the window\n");
        return kExitLoopEnded;
    }
    if (!shell.screenshot.empty()) {
        const int code = TakeScreenshot(window, shell.screenshot, shell.page);
        window.CloseMainWindow();
        return code;
    }

    // Devices coming and going reach the worker through the window thread, from now until
    // before the worker stops.
    if (device.hotplug != nullptr &&
        !device.hotplug->Start([&window](const DeviceBroadcast& b, int event) {
            window.PostDeviceChange(b, event);
        })) {
        Trace(kTraceWarning, "no hot-plug events: devices are found at start only");
    }
    SignalWatcher signals;
    signals.Start([&window](int) { window.Posted().Post([&window] { window.RequestEnd(); }); });

    window.ShowModal(shell.hide ? DUI::SW_HIDE : DUI::SW_SHOW);

    signals.Stop();
    if (device.hotplug != nullptr) {
        device.hotplug->Stop();
    }
    window.CloseMainWindow();
    return exit_code;
}
