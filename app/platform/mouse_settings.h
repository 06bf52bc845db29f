#pragma once
// Opening the desktop's own mouse settings (the system pointer speed and buttons). The tool is
// chosen by $XDG_CURRENT_DESKTOP among those of GNOME, KDE, Xfce, MATE and Cinnamon, the first
// one installed; when the variable names none of these desktops, the first installed tool of
// any of them. With none installed nothing happens.

#include <optional>
#include <string>
#include <vector>

#include "platform/process_spawn.h"

namespace pellora {

// The command to run, for a $XDG_CURRENT_DESKTOP value (a colon-separated list) and a $PATH.
std::optional<std::vector<std::string>> MouseSettingsCommand(const std::string& current_desktop,
                                                             const std::string& search_path);

// False when no tool was found or it could not be started.
bool OpenMouseSettings(const ProgramLauncher& launcher = SpawnDetached);

}  // namespace pellora
