#pragma once
// Starting the desktop's helper programs (xdg-open, the settings tools, zenity) directly, never
// through a shell, so that no argument is ever read as shell syntax.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

// Starts argv[0] (searched on PATH) with the given arguments; true when it started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// The first executable file called `name` in the colon-separated `search_path`.
std::optional<std::filesystem::path> FindProgram(const std::string& name,
                                                 const std::string& search_path);
// $PATH of this process (empty when unset).
std::string ProcessSearchPath();

// Starts the program and lets it run on its own; it is reaped when it ends. Standard input is
// /dev/null.
bool SpawnDetached(const std::vector<std::string>& argv);

struct CapturedRun {
    bool started = false;
    int exit_code = -1;  // -1 when it did not end normally
    std::string output;  // its standard output
};
// Runs the program to its end, collecting its standard output. Blocks: call it from a helper
// thread, never from the window thread.
CapturedRun RunAndCapture(const std::vector<std::string>& argv);

}  // namespace pellora
