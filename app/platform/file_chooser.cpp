#include "platform/file_chooser.h"

#include <cstdio>

namespace pellora {

std::string PortalParentWindow(std::uint64_t x11_id) {
    if (x11_id == 0) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof(text), "x11:%llx", static_cast<unsigned long long>(x11_id));
    return text;
}

ChainedFileChooser::ChainedFileChooser(std::vector<std::unique_ptr<FileChooser>> choosers)
    : choosers_(std::make_shared<Choosers>(std::move(choosers))) {}

void ChainedFileChooser::Choose(const FileChooserRequest& request, FileChooserDone done) {
    Try(choosers_, 0, request, std::move(done));
}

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
