#pragma once
// File choosers of desktop tools run as programs: zenity (GNOME and most others) and kdialog
// (KDE). A tool that is not installed, or fails to start, answers "unavailable" so the next
// chooser is asked.

#include <string>
#include <vector>

#include "platform/file_chooser.h"
#include "platform/process_spawn.h"

namespace pellora {

enum class ChooserTool { kZenity, kKdialog };

// The tool's arguments after its name, for a request.
std::vector<std::string> ChooserToolArguments(ChooserTool tool, const FileChooserRequest& request);

// What the tool's exit code and output mean: 0 with a path is a choice, 1 a cancel, anything
// else "unavailable" (it failed to show anything).
FileChooserResult ChooserToolResult(int exit_code, const std::string& output);

class CommandFileChooser : public FileChooser {
  public:
    // `search_path` is where the tool is looked for ($PATH of the process by default).
    explicit CommandFileChooser(ChooserTool tool, std::string search_path = ProcessSearchPath());
    void Choose(const FileChooserRequest& request, FileChooserDone done) override;

  private:
    ChooserTool tool_;
    std::string search_path_;
};

}  // namespace pellora
