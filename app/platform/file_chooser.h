#pragma once
// Asking the user for a file to import from or export to. The answer comes later through a
// callback on a helper thread (the window posts it to its own thread and stays disabled while
// it waits). Implementations: the desktop portal (desktop library), zenity and kdialog
// (command_file_chooser.h); ChainedFileChooser tries them in turn, and when none is available
// the window shows its own small dialog with a path field.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pellora {

enum class FileChooserMode { kOpen, kSave };

struct FileChooserRequest {
    FileChooserMode mode = FileChooserMode::kOpen;
    std::string title;
    std::string filter_name;          // "Profile files"
    std::string pattern = "*.xml";    // the one pattern the filter lets through
    std::string suggested_name;       // the file name offered when saving
    std::uint64_t parent_x11_id = 0;  // the window's X11 id, 0 when it has none
};

enum class FileChooserStatus {
    kChosen,
    kCancelled,
    kUnavailable,  // this chooser cannot ask at all: try the next
};

struct FileChooserResult {
    FileChooserStatus status = FileChooserStatus::kUnavailable;
    std::filesystem::path path;  // when chosen
};

using FileChooserDone = std::function<void(const FileChooserResult&)>;

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // Returns at once; `done` is called exactly once, on another thread.
    virtual void Choose(const FileChooserRequest& request, FileChooserDone done) = 0;
};

// "x11:<hex id>" as the desktop portal names a parent window, or empty for none. Inline: the
// desktop library uses it without linking the rest of the application.
inline std::string PortalParentWindow(std::uint64_t x11_id) {
    if (x11_id == 0) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof(text), "x11:%llx", static_cast<unsigned long long>(x11_id));
    return text;
}

// Asks each chooser in turn until one is available. The choosers live as long as any request
// still under way.
class ChainedFileChooser : public FileChooser {
  public:
    explicit ChainedFileChooser(std::vector<std::unique_ptr<FileChooser>> choosers);
    void Choose(const FileChooserRequest& request, FileChooserDone done) override;

  private:
    using Choosers = std::vector<std::unique_ptr<FileChooser>>;
    static void Try(std::shared_ptr<Choosers> choosers, std::size_t index,
                    FileChooserRequest request, FileChooserDone done);

    std::shared_ptr<Choosers> choosers_;
};

}  // namespace pellora
