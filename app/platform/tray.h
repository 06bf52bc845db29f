#pragma once
// The tray icon as the main window sees it. The desktop's implementation (a StatusNotifierItem,
// in the desktop library) and the null tray of the tests both stand behind this interface.
//
// Events arrive on the tray's own thread: the window posts them to its thread and never acts on
// them in the callback.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pellora {

// Menu commands, as WM_COMMAND identifiers.
inline constexpr int kTrayExitCommand = 100;   // ID_TRAY_EXIT
inline constexpr int kTrayAboutCommand = 102;  // ID_SHOW_ABOUT
// The tip carries at most this many characters of the application name.
inline constexpr std::size_t kTrayTipMaxChars = 127;

inline std::wstring TrayTip(const std::wstring& application_name) {
    return application_name.substr(0, kTrayTipMaxChars);
}

// One size of the icon: row-major ARGB32 pixels (0xAARRGGBB), width × height of them.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

struct TrayEvents {
    std::function<void(int x, int y)> activate;      // primary click: show the window
    std::function<void(int x, int y)> context_menu;  // the host asks us to show our own menu
    std::function<void(int command)> command;        // a menu item: kTrayExitCommand, ...
    std::function<void(bool has_host)> host_changed;
};

struct TraySetup {
    std::wstring application_name;  // title; the tip is TrayTip() of it
    std::vector<TrayPixmap> icon;
    std::wstring exit_label;
    std::wstring about_label;
    TrayEvents events;
};

class Tray {
  public:
    virtual ~Tray() = default;
    // Puts the icon up (once). It never blocks; the icon appears whenever a tray host does.
    virtual void Add() = 0;
    // Takes the icon down for good. Only the first call does anything.
    virtual void Remove() = 0;
    // Whether a tray host shows the icon now. Without one, hiding the window would make it
    // unreachable.
    virtual bool HasHost() const = 0;
    // After a language switch.
    virtual void SetMenuLabels(const std::wstring& exit_label, const std::wstring& about_label) = 0;
};

}  // namespace pellora
