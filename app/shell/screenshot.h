#pragma once
// `pellora --screenshot FILE [--page NAME]`: the window is started as usual, waits until the
// device side has found the mouse and read it, shows the named view, writes its frame as PNG
// and ends. Works on the headless backend as well as on a display.

#include <filesystem>
#include <string>

namespace pellora {

class DeviceMainDlg;

inline constexpr const char* kScreenshotViews[] = {"home",     "keys",  "dpi",   "macro",
                                                   "lighting", "mouse", "system"};

bool IsScreenshotView(const std::string& name);

// 0 when the picture was written; 1 with a message on standard error otherwise.
int TakeScreenshot(DeviceMainDlg& window, const std::filesystem::path& file,
                   const std::string& view);

}  // namespace pellora
