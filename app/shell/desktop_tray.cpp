/*
 * Builds the main window's tray from the theme's icon, the application name and the localised menu
 * texts, then routes each tray event to the window's thread. Activation and menu commands are
 * posted as the window messages they stand for; the context menu and host changes run as closures
 * on the window thread. All four lambdas hold the window by reference.
 */
#include "shell/desktop_tray.h"

#include "base/app_name.h"
#include "files/language.h"
#include "platform/desktop/status_notifier_tray.h"
#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/platform/window.h"

namespace pellora {

namespace {

constexpr const wchar_t* kIconFile = L"Ostrevan.ico";

}  // namespace

std::vector<TrayPixmap> TrayIconPixmaps() {
    const auto image = DUI::MRender::LoadIconFromFile(DUI::Manager::GetThemeFolder() + kIconFile);
    // An unreadable icon file gives an empty list, so the tray gets no pixmap rather than a blank
    // one.
    if (!image) {
        return {};
    }
    TrayPixmap pixmap;
    pixmap.width = image->GetWidth();
    pixmap.height = image->GetHeight();
    // The product is computed in std::size_t, not int.
    pixmap.argb.reserve(static_cast<std::size_t>(pixmap.width) * pixmap.height);
    // Rows in the outer loop give row-major order: for a 2 × 2 icon the pixels go (0,0), (1,0),
    // (0,1), (1,1).
    for (int y = 0; y < pixmap.height; ++y) {
        for (int x = 0; x < pixmap.width; ++x) {
            pixmap.argb.push_back(image->GetPixel(x, y));
        }
    }
    return {pixmap};
}

std::unique_ptr<Tray> MakeDesktopTray(DeviceMainDlg& window) {
    TraySetup setup;
    setup.application_name = DUI::GetApplicationName();
    setup.icon = TrayIconPixmaps();
    setup.exit_label = GetText(mainwnd::kTextExit);
    setup.about_label = GetText(mainwnd::kTextAbout);
    // The events come on the tray's own thread; each becomes what the window answers.
    setup.events.activate = [&window](int, int) {
        DUI::PostMessageW(window.GetSafeHwnd(), mainwnd::WM_TRAY_CALLBACK, 0,
                          mainwnd::kTrayLeftDown);
    };
    setup.events.context_menu = [&window](int x, int y) {
        // x and y are copied into the closure because the menu is built later, on the window
        // thread.
        window.RunOnWindowThread([&window, x, y] { window.ShowTrayMenuAt(DUI::POINT{x, y}); });
    };
    setup.events.command = [&window](int command) {
        // The item's id goes in wParam, so tray menu choices reach the same WM_COMMAND handling as
        // the window's own tray menu.
        DUI::PostMessageW(window.GetSafeHwnd(), DUI::WM_COMMAND, static_cast<DUI::WPARAM>(command),
                          0);
    };
    setup.events.host_changed = [&window](bool has_host) {
        window.RunOnWindowThread([&window, has_host] { window.TrayHostChanged(has_host); });
    };
    return std::make_unique<StatusNotifierTray>(std::move(setup));
}

}  // namespace pellora
