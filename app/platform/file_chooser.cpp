/*
 * Tries a list of file choosers in order, moves to the next only when one answers unavailable, and
 * answers with a default result once none is left.
 */
#include "platform/file_chooser.h"

namespace pellora {

ChainedFileChooser::ChainedFileChooser(std::vector<std::unique_ptr<FileChooser>> choosers)
    : choosers_(std::make_shared<Choosers>(std::move(choosers))) {}

void ChainedFileChooser::Choose(const FileChooserRequest& request, FileChooserDone done) {
    Try(choosers_, 0, request, std::move(done));
}

// The shared list and copies of request and done are captured because an answer can come later;
// with portal unavailable and zenity cancelled, done gets cancelled and kdialog is never asked.
void ChainedFileChooser::Try(std::shared_ptr<Choosers> choosers, std::size_t index,
                             FileChooserRequest request, FileChooserDone done) {
    if (index >= choosers->size()) {
        done(FileChooserResult{});
        return;
    }
    FileChooser& chooser = *(*choosers)[index];
    chooser.Choose(request, [choosers, index, request, done](const FileChooserResult& result) {
        if (result.status == FileChooserStatus::kUnavailable) {
            Try(choosers, index + 1, request, done);
        } else {
            done(result);
        }
    });
}

}  // namespace pellora
