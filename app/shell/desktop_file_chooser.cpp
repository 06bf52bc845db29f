/*
 * Builds the window's file-chooser hook. It converts each wide-string FileRequest to a UTF-8
 * FileChooserRequest and passes it to a chain that tries the portal, then zenity, then kdialog.
 * The answer comes back through the caller's callback as a wide path, or as an empty string for
 * anything but a chosen file.
 */
#include "shell/desktop_file_chooser.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/command_file_chooser.h"
#include "platform/desktop/portal_file_chooser.h"
#include "platform/file_chooser.h"
#include "platform/trace.h"

namespace pellora {

ChooseFileHook MakeDesktopFileChooser() {
    std::vector<std::unique_ptr<FileChooser>> choosers;
    choosers.push_back(std::make_unique<PortalFileChooser>());
    choosers.push_back(std::make_unique<CommandFileChooser>(ChooserTool::kZenity));
    choosers.push_back(std::make_unique<CommandFileChooser>(ChooserTool::kKdialog));
    // A shared_ptr, so every copy of the returned hook uses the same chain and keeps it alive.
    auto chain = std::make_shared<ChainedFileChooser>(std::move(choosers));
    return [chain](const FileRequest& request, unsigned long parent, FileChosen done) {
        FileChooserRequest r;
        r.mode = request.save ? FileChooserMode::kSave : FileChooserMode::kOpen;
        r.title = DUI::WideToUtf8(request.title);
        r.filter_name = DUI::WideToUtf8(request.filter_name);
        r.pattern = DUI::WideToUtf8(request.pattern);
        r.suggested_name = DUI::WideToUtf8(request.suggested_name);
        // The parent window handle is passed on as the X11 window id.
        r.parent_x11_id = parent;
        chain->Choose(r, [done = std::move(done)](const FileChooserResult& result) {
            // Only the case where no chooser could answer is traced; a user's cancel is not.
            if (result.status == FileChooserStatus::kUnavailable) {
                Trace(kTraceWarning,
                      "file chooser: neither the desktop portal, zenity nor kdialog answered");
            }
            // Cancel and unavailable both reach the caller as an empty path, so the caller cannot
            // tell them apart.
            done(result.status == FileChooserStatus::kChosen ? DUI::Utf8ToWide(result.path.string())
                                                             : std::wstring());
        });
    };
}

}  // namespace pellora
