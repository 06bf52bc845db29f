#pragma once
// Starting the program when the user logs on, in place of the Run key: a desktop entry in
// $XDG_CONFIG_HOME/autostart/<application name>.desktop whose command is the program's path
// followed by " -autorun". The entry counts as enabled while the file exists and neither hides
// it ("Hidden=true") nor switches it off ("X-GNOME-Autostart-enabled=false").
//
// Disabling first writes "autorun_minimize" = "0" to the settings file (the start-minimised
// option means nothing without the entry), then deletes the file.

#include <filesystem>
#include <string>

namespace pellora {

// One argument of an Exec line: quoted, with '"', '`', '$' and '\' escaped inside the quotes,
// '%' doubled so that it is not read as a field code, and the whole then escaped as a desktop
// entry string value (each '\' doubled). False in `ok` for text a desktop entry cannot carry
// (control characters such as a newline).
struct ExecArgument {
    std::string text;
    bool ok = false;
};
ExecArgument QuoteExecArgument(const std::string& argument);

// The desktop entry's text for the program at `executable`, or empty when the path cannot be
// written into one.
std::string AutostartEntryText(const std::wstring& application_name,
                               const std::filesystem::path& executable, const std::string& icon);

// Whether the entry at `file` starts the program: it exists and is neither hidden nor disabled.
bool IsAutostartEntryEnabled(const std::filesystem::path& file);

// $XDG_CONFIG_HOME/autostart/<application name made safe for a path>.desktop
std::filesystem::path AutostartFilePath();

// For the running program. False when the entry could not be written or removed.
bool SetAutorun(bool enable);
// For `program` (pellora-cli switches it for the window program beside it).
bool SetAutorun(bool enable, const std::filesystem::path& program);
bool IsAutorunEnabled();

}  // namespace pellora
