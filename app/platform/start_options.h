#pragma once
// The decisions start-up takes from its own command line and from the screen, kept free of any
// window code so that they can be checked as tables.
//
// The program's own arguments (what ParseGlobalOptions leaves in `rest`):
//   --quit                 ask the running instance to end, then exit (for package scripts)
//   --screenshot FILE      picture the window's frame as PNG, then exit
//   --page NAME            the view the screenshot shows
//   -hide                  start hidden; found anywhere inside any other argument, case-sensitive
//   -autorun               the start made by the autostart entry

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

inline constexpr const char* kHideSwitch = "-hide";
inline constexpr const char* kAutorunSwitch = "-autorun";

struct StartArguments {
    bool hide = false;
    bool autorun = false;
    bool quit = false;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> page;
    std::string error;  // empty when the arguments made sense
    bool ok() const { return error.empty(); }
};

StartArguments ParseStartArguments(const std::vector<std::string>& rest);

enum class WindowStart { kShown, kHidden, kMinimised };

// How the main window first appears. Hidden needs a tray host to come back from; without one
// the window starts minimised so that it is never invisible and unreachable. A start by the
// autostart entry with "autorun_minimize" = 1 counts as a hidden start.
WindowStart DecideWindowStart(const StartArguments& arguments, int autorun_minimize,
                              bool tray_has_host);

// The monitor's scale value from its effective DPI: 96 or less → 100, 120 → 125, and 144, 168,
// 192 as themselves (the DPI, not a percentage); every other value → 100.
int MonitorScaleFromDpi(int dpi);

// Whether the process takes charge of its own scaling: small screens (narrower than 1400 or
// lower than 800) and a 1920 × 1080 screen scaled above 125 do; everything else is left to the
// desktop's scaling.
bool ShouldDeclareDpiAware(int screen_width, int screen_height, int monitor_scale);

}  // namespace pellora
