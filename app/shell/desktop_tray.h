#pragma once
// The main window's tray icon on a Linux desktop: the StatusNotifierItem with the program's icon
// and menu texts, its events handed to the window thread as the window messages they stand for.

#include <memory>

#include "platform/tray.h"

namespace pellora {

class DeviceMainDlg;

// The window must outlive the tray's events: destroy the tray before the window.
std::unique_ptr<Tray> MakeDesktopTray(DeviceMainDlg& window);

// The program icon's pixels for the tray, from the theme's icon file (empty when unreadable).
std::vector<TrayPixmap> TrayIconPixmaps();

}  // namespace pellora
