#pragma once
// What the main window offers its pages. A page reads and writes the active profile's settings
// through the store, asks the worker for the send with QueueTask, and never talks to the device
// manager or the command catalogue itself.

#include <functional>
#include <string>

#include "base/clock.h"

namespace DUI {
class MControl;
}

namespace pellora {

class DeviceDatabase;
struct DeviceParams;

// A file to open or to save, asked of the desktop's file chooser.
struct FileRequest {
    bool save = false;
    std::wstring title;
    // The name offered when saving ("Profile 1.xml").
    std::wstring suggested_name;
    // The filter shown to the user ("Profile files") and its pattern.
    std::wstring filter_name;
    std::wstring pattern = L"*.xml";
};

// The chosen path, or empty when the user cancelled.
using FileChosen = std::function<void(const std::wstring& path)>;

// ShowMessageBox: a notice with one button, a question with two; the answer of the cancelling
// button (and of a box closed any other way).
inline constexpr int kMessageOneButton = 0;
inline constexpr int kMessageTwoButtons = 4;
inline constexpr int kMessageCancel = 2;
// The title of the program's notices and questions ("Notice").
inline constexpr int kTextMessageTitle = 576;

class PageHost {
  public:
    virtual ~PageHost() = default;

    // The active profile's settings in the store.
    virtual DeviceDatabase& Store() = 0;
    virtual int ActiveProfile() const = 0;
    // Asks the worker to send what was just stored (a task code).
    virtual void QueueTask(int code) = 0;
    // The "saving" pop-up, when the model shows it.
    virtual void ShowSaveTip() = 0;
    // A question (style 4: confirm and cancel) or a notice (style 0); returns the closing code:
    // 1 only for the confirm button, 2 for cancel or a box closed any other way.
    virtual int ShowMessageBox(const std::wstring& text, const std::wstring& title, int style) = 0;
    // Asks the user for a file; `done` runs later on the window thread, the window stays
    // disabled until then.
    virtual void ChooseFile(const FileRequest& request, FileChosen done) = 0;
    // Language text `id` of the current language.
    virtual std::wstring GetText(int id) const = 0;
    virtual DUI::Clock& Clock() = 0;
    virtual void OpenUrl(const std::wstring& url) = 0;
    // Window height / 788, for the pages' own geometry.
    virtual float Scale() const = 0;
    // What the last state read found out about the connected model (DPI limits, sensor code,
    // report-rate ceiling).
    virtual DeviceParams Params() const = 0;
    // The DPI page's current count and level, which a level change on the mouse is compared
    // with.
    virtual void RememberDpiSelection(int count, int index) = 0;
    // The on-screen DPI pop-up, when the model shows it.
    virtual void ShowDpiTip(int dpi) = 0;
    // A control of the frame by its identifier: another page's container (a page may add
    // controls to a container it does not own), the device picture.
    virtual DUI::MControl* FrameControl(unsigned id) const = 0;
    // The next button write also sends the macro of this button.
    virtual void SetPendingMacroButton(int button) = 0;

    // The effect the next lighting write (task 8) sends.
    virtual void SetLightMode(int mode) { (void)mode; }
    // The current mouse is connected and answering.
    virtual bool DeviceOnline() const { return false; }
    // Re-applies every text of the window and its pages (the language changed).
    virtual void ReloadTexts() {}
    // Asks the update service about the current mouse's firmware now.
    virtual void CheckForUpdates() {}
    // Offers the newer firmware found by the last check again.
    virtual void OfferUpdate() {}
};

}  // namespace pellora
