/*
 * Shows a file chooser by running zenity or kdialog as a child program. Choose looks the tool up
 * on the calling thread and builds its arguments with ChooserToolArguments. A detached thread then
 * runs it with RunAndCapture and maps the exit code and output with ChooserToolResult, so `done`
 * is called on that thread, never the caller's.
 */
#include "platform/command_file_chooser.h"

#include <thread>

namespace pellora {
namespace {

constexpr int kToolChose = 0;
constexpr int kToolCancelled = 1;

const char* ToolName(ChooserTool tool) {
    return tool == ChooserTool::kZenity ? "zenity" : "kdialog";
}

}  // namespace

std::vector<std::string> ChooserToolArguments(ChooserTool tool, const FileChooserRequest& request) {
    const bool save = request.mode == FileChooserMode::kSave;
    std::vector<std::string> args;
    if (tool == ChooserTool::kZenity) {
        // With filter name "Profiles" and pattern "*.xml", zenity gets "--file-filter=Profiles |
        // *.xml" while kdialog below gets "Profiles (*.xml)".
        args = {"--file-selection", "--title=" + request.title,
                "--file-filter=" + request.filter_name + " | " + request.pattern};
        if (save) {
            args.push_back("--save");
            args.push_back("--confirm-overwrite");
        }
        if (!request.suggested_name.empty()) {
            args.push_back("--filename=" + request.suggested_name);
        }
        return args;
    }
    // kdialog is attached to the caller's X11 window only when an id is given; 0 means there is
    // none.
    if (request.parent_x11_id != 0) {
        args = {"--attach", std::to_string(request.parent_x11_id)};
    }
    args.insert(args.end(),
                {"--title", request.title, save ? "--getsavefilename" : "--getopenfilename",
                 request.suggested_name, request.filter_name + " (" + request.pattern + ")"});
    return args;
}

FileChooserResult ChooserToolResult(int exit_code, const std::string& output) {
    FileChooserResult result;
    if (exit_code == kToolCancelled) {
        result.status = FileChooserStatus::kCancelled;
        return result;
    }
    if (exit_code != kToolChose) {
        return result;
    }
    // Only the first line is the path: "/home/u/p.xml\n" gives "/home/u/p.xml". An empty first
    // line counts as a cancel.
    std::string path = output.substr(0, output.find('\n'));
    result.status = path.empty() ? FileChooserStatus::kCancelled : FileChooserStatus::kChosen;
    result.path = path;
    return result;
}

CommandFileChooser::CommandFileChooser(ChooserTool tool, std::string search_path)
    : tool_(tool), search_path_(std::move(search_path)) {}

void CommandFileChooser::Choose(const FileChooserRequest& request, FileChooserDone done) {
    const auto program = FindProgram(ToolName(tool_), search_path_);
    std::vector<std::string> argv;
    if (program) {
        argv.push_back(program->string());
        for (std::string& arg : ChooserToolArguments(tool_, request)) {
            argv.push_back(std::move(arg));
        }
    }
    // The tool's dialog stays up as long as the user likes: wait for it on a thread of its own.
    std::thread([argv = std::move(argv), done = std::move(done)] {
        // The tool was not found. The default result is the unavailable answer, so the caller
        // moves on to the next chooser.
        if (argv.empty()) {
            done(FileChooserResult{});
            return;
        }
        const CapturedRun run = RunAndCapture(argv);
        done(run.started ? ChooserToolResult(run.exit_code, run.output) : FileChooserResult{});
    }).detach();
}

}  // namespace pellora
