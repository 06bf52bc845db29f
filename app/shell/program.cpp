// The desktop program's start-up and tear-down: one instance per user, the application core,
// the main window and its loop, and the ways it ends.
//
//   pellora [OPTIONS] [-hide]                 the window (hidden at start with -hide)
//   pellora [OPTIONS] --quit                  ask the running window to end
//   pellora --screenshot FILE [--page NAME]   the window's picture, then the end

#include "shell/program.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "core/app_core.h"
#include "files/app_config.h"
#include "platform/command_line.h"
#include "platform/folders.h"
#include "platform/mouse_settings.h"
#include "platform/settings_file.h"
#include "platform/single_instance.h"
#include "platform/start_options.h"
#include "platform/trace.h"
#include "platform/url_opener.h"
#include "shell/desktop_file_chooser.h"
#include "shell/desktop_tray.h"
#include "shell/device_main_dlg.h"
#include "shell/device_startup.h"
#include "shell/main_window_ids.h"
#include "shell/screenshot.h"
#include "shell/signal_watcher.h"
#include "tessel/core/manager.h"
#include "tessel/platform/window.h"

namespace pellora {

namespace {

constexpr int kExitAnotherInstance = 0;
constexpr int kExitLoopEnded = 1;
constexpr int kExitBadArgument = 2;

const char kUsage[] =
    "Usage: pellora [OPTIONS] [-hide]\n"
    "       pellora [OPTIONS] --quit\n"
    "       pellora [OPTIONS] --screenshot FILE [--page "
    "home|keys|dpi|macro|lighting|mouse|system]\n\n";

int ShowModeFor(WindowStart start) {
    switch (start) {
        case WindowStart::kHidden:
            return DUI::SW_HIDE;
        case WindowStart::kMinimised:
            return DUI::SW_SHOWMINIMIZED;
        case WindowStart::kShown:
            break;
    }
    return DUI::SW_SHOW;
}

// A second start hands its wish to the running instance and ends.
int HandOver(const StartArguments& start) {
    const InstanceCommand command = start.quit ? InstanceCommand::kQuit : InstanceCommand::kShow;
    const SendResult result = SendInstanceCommand(DefaultInstanceFolder(), command);
    if (result == SendResult::kFailed) {
        Trace(kTraceWarning, "the running instance did not answer");
    }
    return kExitAnotherInstance;
}

// Commands from a second start arrive on the listener's thread; they become the window
// messages an outside program would send.
void PostInstanceCommand(DeviceMainDlg& window, InstanceCommand command) {
    const DUI::HWND hwnd = window.GetSafeHwnd();
    switch (command) {
        case InstanceCommand::kShow:
            window.RunOnWindowThread([&window] { window.ShowFromTray(); });
            break;
        case InstanceCommand::kQuit:
            DUI::PostMessageW(hwnd, mainwnd::WM_REMOTE_QUIT, 0, mainwnd::kRemoteQuitCode);
            break;
        case InstanceCommand::kReloadTexts:
            DUI::PostMessageW(hwnd, mainwnd::WM_RELOAD_TEXTS, 0, 0);
            break;
    }
}

// The desktop scales windows itself on Linux; the decision the program would take about its
// own scaling is recorded for diagnosis.
void LogScalingDecision() {
    const int width = DUI::GetSystemMetrics(DUI::SM_CXSCREEN);
    const int height = DUI::GetSystemMetrics(DUI::SM_CYSCREEN);
    const int scale = MonitorScaleFromDpi(static_cast<int>(DUI::GetDisplayDpi()));
    Trace(kTraceInfo, "screen %dx%d, scale %d: %s", width, height, scale,
          ShouldDeclareDpiAware(width, height, scale) ? "own scaling" : "desktop scaling");
}

}  // namespace

int RunProgram(int argc, char** argv) {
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
    const StartArguments start = ParseStartArguments(parsed.options.rest);
    if (!start.ok()) {
        std::fprintf(stderr, "pellora: %s\n", start.error.c_str());
        return kExitBadArgument;
    }
    const std::string view = start.page.value_or("home");
    if (!IsScreenshotView(view)) {
        std::fprintf(stderr, "pellora: --page: unknown view '%s'\n", view.c_str());
        return kExitBadArgument;
    }
    std::string error;
    ApplyGlobalOptions(parsed.options);
    // Before any thread exists, so that every thread inherits the blocked signals.
    SignalWatcher::Block();

    // The configuration names the program, and with it the instance folder.
    ReadAppConfig();
    // A picture is taken by a process of its own, beside a running window.
    SingleInstance instance;
    if (!start.screenshot) {
        if (instance.TryClaim() == SingleInstance::Claim::kAnother) {
            return HandOver(start);
        }
        if (start.quit) {
            return 0;  // nothing runs that could be asked to end
        }
    }

    DUI::Manager::SetExeFolder(DUI::Utf8ToWide((AppDir() / "").string()));
    EnsureDataFolders();

    int exit_code = kExitLoopEnded;
    ShellHooks hooks;
    hooks.end_program = [&exit_code](int code) {
        exit_code = code;
        DUI::PostQuitMessage(code);
    };
    DeviceMainDlg* created = nullptr;
    hooks.window_ready = [&instance, &created] {
        instance.Listen([&created](InstanceCommand command) {
            if (created != nullptr) {
                PostInstanceCommand(*created, command);
            }
        });
    };
    // The tray lives longer than the window object's use of it: created before the native
    // window, destroyed right after the window is torn down (its events address the window).
    std::unique_ptr<Tray> tray;
    hooks.add_tray = [&tray] {
        if (tray) {
            tray->Add();
        }
        return tray && tray->HasHost();
    };
    hooks.remove_tray = [&tray] {
        if (tray) {
            tray->Remove();
        }
    };
    hooks.tray_visible = [&tray] { return tray && tray->HasHost(); };
    DesktopUrlOpener opener;
    hooks.open_url = [&opener](const std::wstring& url) { opener.Open(DUI::WideToUtf8(url)); };
    hooks.open_mouse_settings = [] { OpenMouseSettings(); };
    hooks.choose_file = MakeDesktopFileChooser();
    DeviceMainDlg window(std::move(hooks));
    created = &window;
    // The window shows what the core's worker finds; the core goes before the window.
    AppCoreOptions core_options = WindowCoreOptions(parsed.options);
    core_options.view = &window;
    AppCore core(std::move(core_options));
    if (!core.Assemble(error)) {
        std::fprintf(stderr, "pellora: %s\n", error.c_str());
        return kExitBadArgument;
    }
    window.AttachCore(core);
    if (!start.screenshot) {
        tray = MakeDesktopTray(window);
    }
    if (!window.CreateMainWindow()) {
        std::fprintf(stderr, "pellora: cannot create the window\n");
        tray.reset();
        return kExitLoopEnded;
    }
    LogScalingDecision();
    if (start.screenshot) {
        const int code = TakeScreenshot(window, *start.screenshot, view);
        window.CloseMainWindow();
        return code;
    }

    // Devices coming and going reach the worker through the window thread, from now until
    // before the worker stops.
    std::unique_ptr<HotPlugSource> owned_hotplug;
    HotPlugSource* hotplug = ChooseHotPlugSource(core, owned_hotplug);
    if (!hotplug->Start([&window](const DeviceBroadcast& b, int event) {
            window.PostDeviceChange(b, event);
        })) {
        Trace(kTraceWarning, "no hot-plug events: devices are found at start only");
    }
    SignalWatcher signals;
    signals.Start([&window](int) { window.RunOnWindowThread([&window] { window.RequestEnd(); }); });

    const WindowStart how =
        DecideWindowStart(start, ReadAppRegInt(L"autorun_minimize"), window.TrayVisible());
    if (how == WindowStart::kMinimised) {
        window.HideWhenTrayAppears();
    }
    window.ShowModal(ShowModeFor(how));

    instance.Release();
    signals.Stop();
    hotplug->Stop();
    window.CloseMainWindow();
    tray.reset();
    return exit_code;
}

}  // namespace pellora
