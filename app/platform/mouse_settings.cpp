/*
 * Picks a mouse-settings command for the current desktop and starts it. A table lists desktops by
 * their $XDG_CURRENT_DESKTOP names with candidate commands; MouseSettingsCommand matches each
 * colon-separated name case-insensitively, keeps the matched desktops in list order without
 * duplicates, and returns the first command whose program is found on the search path. Only when
 * no name matches are all desktops tried, in table order.
 */
#include "platform/mouse_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace pellora {
namespace {

struct DesktopTools {
    std::vector<std::string> names;                  // as $XDG_CURRENT_DESKTOP spells the desktop
    std::vector<std::vector<std::string>> commands;  // most recent version first
};

const std::vector<DesktopTools>& Desktops() {
    // Order matters: with no desktop named, entries are searched top to bottom, and within each
    // entry its commands front to back.
    static const std::vector<DesktopTools> desktops = {
        {{"GNOME", "Unity"}, {{"gnome-control-center", "mouse"}}},
        {{"KDE"},
         {{"systemsettings", "kcm_mouse"},
          {"kcmshell6", "kcm_mouse"},
          {"systemsettings5", "mouse"},
          {"kcmshell5", "mouse"}}},
        {{"XFCE"}, {{"xfce4-mouse-settings"}}},
        {{"MATE"}, {{"mate-mouse-properties"}}},
        {{"X-Cinnamon", "Cinnamon"}, {{"cinnamon-settings", "mouse"}}},
    };
    return desktops;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

const DesktopTools* DesktopNamed(const std::string& name) {
    for (const DesktopTools& desktop : Desktops()) {
        for (const std::string& known : desktop.names) {
            // Both sides are upper-cased, so "kde" matches "KDE".
            if (Upper(known) == Upper(name)) {
                return &desktop;
            }
        }
    }
    return nullptr;
}

std::optional<std::vector<std::string>> FirstInstalled(
    const std::vector<const DesktopTools*>& desktops, const std::string& search_path) {
    for (const DesktopTools* desktop : desktops) {
        for (const auto& command : desktop->commands) {
            // Only the program name, the first element, is looked up; the whole command with its
            // arguments is returned.
            if (FindProgram(command.front(), search_path)) {
                return command;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> MouseSettingsCommand(const std::string& current_desktop,
                                                             const std::string& search_path) {
    std::vector<const DesktopTools*> named;
    std::stringstream list(current_desktop);
    std::string name;
    // Example: "ubuntu:GNOME" skips "ubuntu" and yields GNOME's entry; "Unity:GNOME" maps both
    // names to one entry, added once.
    while (std::getline(list, name, ':')) {
        const DesktopTools* desktop = DesktopNamed(name);
        if (desktop != nullptr && std::find(named.begin(), named.end(), desktop) == named.end()) {
            named.push_back(desktop);
        }
    }
    if (!named.empty()) {
        // A known desktop gets its own tool or none: another desktop's settings would not
        // apply to it.
        return FirstInstalled(named, search_path);
    }
    std::vector<const DesktopTools*> all;
    for (const DesktopTools& desktop : Desktops()) {
        all.push_back(&desktop);
    }
    return FirstInstalled(all, search_path);
}

bool OpenMouseSettings(const ProgramLauncher& launcher) {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");  // NOLINT(concurrency-mt-unsafe)
    const auto command =
        MouseSettingsCommand(desktop != nullptr ? desktop : "", ProcessSearchPath());
    // No command or an empty launcher gives false without starting anything.
    return command && launcher && launcher(*command);
}

}  // namespace pellora
