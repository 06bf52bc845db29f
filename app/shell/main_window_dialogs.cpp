// The main window's dialogs: the message box, the saving and DPI pop-ups, the profile dialog
// with its import and export, and the about window.

#include <filesystem>

#include "core/app_core.h"
#include "device/device_manager.h"
#include "device/worker/task_codes.h"
#include "files/exchange/profile_exchange.h"
#include "pages/dialogs/about_dlg.h"
#include "pages/dialogs/dpi_msg_dlg.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/profile_dlg.h"
#include "pages/dialogs/profile_name.h"
#include "pages/dialogs/save_wait_dlg.h"
#include "pages/macro/macro_page.h"
#include "pages/macro/record_edit_dlg.h"
#include "platform/trace.h"
#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/platform/text.h"

namespace pellora {

using namespace mainwnd;

namespace {

// The profile list opens above the profile button: this high, and this far above it.
constexpr int kProfileListHeight = 205;
constexpr int kProfileListGap = 5;
constexpr const wchar_t* kExchangeExtension = L".xml";

}  // namespace

// Creates the DPI pop-up as a child of this window. If its window cannot be made, the pointer is
// dropped, so later code finds no pop-up rather than one without a window.
void DeviceMainDlg::CreatePopups() {
    dpi_popup_ = std::make_unique<DPIMsgDlg>();
    if (!dpi_popup_->CreatePopup(GetSafeHwnd())) {
        dpi_popup_.reset();
    }
}

// Either pop-up may be null: the save tip is only made on first use in ShowSaveTip. Each window is
// destroyed before its owner is released.
void DeviceMainDlg::DestroyPopups() {
    for (DUI::MDialog* popup : {static_cast<DUI::MDialog*>(dpi_popup_.get()),
                                static_cast<DUI::MDialog*>(save_tip_.get())}) {
        if (popup != nullptr) {
            popup->DestroyWindow();
        }
    }
    dpi_popup_.reset();
    save_tip_.reset();
}

// Does nothing while show_save_tip_ is false. The tip is made on first use; if that fails,
// save_tip_ stays empty, so the next call tries again.
void DeviceMainDlg::ShowSaveTip() {
    if (!show_save_tip_) {
        return;
    }
    if (!save_tip_) {
        save_tip_ = std::make_unique<SaveWaitDlg>();
        if (!save_tip_->CreatePopup(GetSafeHwnd())) {
            save_tip_.reset();
            return;
        }
    }
    save_tip_->ShowTip();
}

// With a hook set, no box is shown: any hook answer other than kConfirmed comes back as
// kCancelled. Without a hook, a box whose window cannot be created counts as cancelled.
int DeviceMainDlg::ShowMessageBox(const std::wstring& text, const std::wstring& title, int style) {
    Trace(kTraceInfo, "message box: %s", DUI::WideToUtf8(text).c_str());
    if (hooks_.message_box) {
        // Only the confirm answer confirms, whatever the hook answers otherwise.
        return hooks_.message_box(text, title, style) == CUIMessageBox::kConfirmed
                   ? CUIMessageBox::kConfirmed
                   : CUIMessageBox::kCancelled;
    }
    CUIMessageBox box(text, title, style);
    if (!box.CreateBox(GetSafeHwnd())) {
        return CUIMessageBox::kCancelled;
    }
    // The previous open_box_ is kept in a local and restored after Run. A box opened while another
    // is running then leaves the outer box as open_box_ when it returns.
    CUIMessageBox* outer = open_box_;
    open_box_ = &box;
    const int answer = box.Run();
    open_box_ = outer;
    return answer;
}

// done is called once in every case. It gets an empty path when there is no chooser hook or a
// chooser is already open, and the callers treat an empty path as nothing to do.
void DeviceMainDlg::ChooseFile(const FileRequest& request, FileChosen done) {
    if (!hooks_.choose_file || choosing_file_) {
        done(L"");
        return;
    }
    // The window waits for the chooser's answer without blocking its thread.
    choosing_file_ = true;
    // The disabled window takes no input, so no second request can start while the chooser is
    // open. It is enabled again only in the posted answer.
    EnableWindow(0);
    hooks_.choose_file(request, 0, [this, done](const std::wstring& path) {
        // The answer is posted back, so the flag reset, the enabling and done all run from the
        // window's own queue, whatever thread the hook answers on.
        PostToWindow([this, done, path] {
            choosing_file_ = false;
            EnableWindow(1);
            done(path);
        });
    });
}

void DeviceMainDlg::CloseTransientWindows() {
    ++transient_closes_;
    // The program's pop-ups belong to the state that is about to change: closed as their own
    // close button would, the message box as a question declined, the tips and drop-downs just
    // hidden.
    enum class Close { kPostClose, kPostCancel, kHide };
    const struct {
        const wchar_t* title;
        Close how;
    } windows[] = {
        {L"CloseWindowTipDlg", Close::kPostClose},
        {L"CustomKeyDlg", Close::kPostClose},
        {L"WaitDlg", Close::kPostClose},
        {L"Menu Window", Close::kPostClose},
        {L"PaletteDlg", Close::kPostClose},
        {ProfileDlg::kWindowTitle, Close::kPostClose},
        {AboutDlg::kWindowTitle, Close::kPostClose},
        {RecordEditDlg::kWindowTitle, Close::kPostClose},
        {CUIMessageBox::kWindowTitle, Close::kPostCancel},
        {L"KeyboardTip Window", Close::kHide},
        {L"ComboWnd", Close::kHide},
    };
    // Every window with a listed title is handled, including several that share a title.
    // PostMessageW only queues WM_CLOSE, so those windows close after this method returns.
    for (const auto& w : windows) {
        for (DUI::HWND hwnd : DUI::FindWindowsW(nullptr, w.title)) {
            switch (w.how) {
                case Close::kPostClose:
                    DUI::PostMessageW(hwnd, DUI::WM_CLOSE, 0, 0);
                    break;
                case Close::kPostCancel:
                    DUI::PostMessageW(hwnd, DUI::WM_CLOSE, CUIMessageBox::kCancelled, 0);
                    break;
                case Close::kHide:
                    DUI::ShowWindow(hwnd, DUI::SW_HIDE);
                    break;
            }
        }
    }
    // A recording belongs to the device it began on.
    if (MacroPage* macros = Macros()) {
        macros->StopRecording();
    }
    // The saving tip stops its timer too.
    if (save_tip_) {
        save_tip_->HideTip();
    }
}

// ---- profiles ----

void DeviceMainDlg::ShowProfileName() {
    // Leaves the button title unchanged when no profile is active (below 1) or the store has no
    // name for it. The shown title comes from ShownProfileName, given the stored name and the
    // generic profile text.
    std::wstring name;
    if (active_profile_ < 1 || !Store().GetProfileName(active_profile_, name)) {
        return;
    }
    if (auto* button = dynamic_cast<DUI::MControlFont*>(Frame(kProfileButton))) {
        button->SetTitle(ShownProfileName(name, GetText(kTextProfile)).c_str());
    }
}

void DeviceMainDlg::OpenProfileDialog() {
    if (!device_online_) {
        ShowMessageBox(GetText(kTextNoDeviceOnline), GetText(kTextNotice),
                       CUIMessageBox::kOneButton);
        return;
    }
    DUI::MControl* button = Frame(kProfileButton);
    // A non-null open_profile_dlg_ means a list is already showing, so a second click opens
    // nothing.
    if (button == nullptr || open_profile_dlg_ != nullptr) {
        return;
    }
    // The list sits just above the button with the same width. For a button top of 500, the list
    // spans 290 to 495: 500 − 5 − 205 and 500 − 5. The rect is then turned into screen coordinates
    // for the pop-up.
    const DUI::CRect b = button->GetRect();
    DUI::RECT r{b.left, b.top - kProfileListGap - kProfileListHeight, b.right,
                b.top - kProfileListGap};
    ClientToScreen(&r);
    ProfileDlg dialog(GetSafeHwnd(), Store(), active_profile_);
    if (!dialog.CreateList(DUI::CRect(r))) {
        return;
    }
    // The pointer refers to a stack object, so it is valid only while ShowModal runs and is
    // cleared as soon as it returns.
    open_profile_dlg_ = &dialog;
    dialog.ShowModal(DUI::SW_SHOW);
    open_profile_dlg_ = nullptr;
}

void DeviceMainDlg::OnProfileNotify(unsigned kind, long profile) {
    // The profile arrives as a long and is narrowed to int before the store lookup.
    const int id = static_cast<int>(profile);
    std::wstring name;
    // A profile the store does not hold is never acted on.
    if (id < 1 || !Store().GetProfileName(id, name)) {
        return;
    }
    switch (kind) {
        case kProfileChosen:
            SwitchProfile(id);
            break;
        case kProfileImport:
            ImportProfileFile(id);
            break;
        case kProfileExport:
            ExportProfileFile(id);
            break;
        // Unknown kinds are ignored.
        default:
            break;
    }
}

// The store is switched before the pages reload, because each page reloads from the store. The
// worker task is queued only after the window shows the new profile.
void DeviceMainDlg::SwitchProfile(int profile) {
    active_profile_ = profile;
    Store().SetActiveProfile(profile);
    ShowProfileName();
    pages_.ForEach([](Page& page) { page.ReloadFromStore(); });
    QueueTask(task::kDownloadAll);
}

void DeviceMainDlg::ImportProfileFile(int profile) {
    FileRequest request;
    request.title = GetText(kTextImportProfile);
    request.filter_name = GetText(kTextProfileFiles);
    // The rest runs later, when the chooser answers. An empty path means no file was chosen, and
    // nothing changes.
    ChooseFile(request, [this, profile](const std::wstring& path) {
        if (path.empty()) {
            return;
        }
        // With no worker, the import is told the model has no lighting.
        const bool lighting = worker_ && worker_->Snapshot().model.has_lighting();
        const ProfileImportResult result =
            ImportProfile(Store(), std::filesystem::path(path), profile, lighting);
        if (!result.imported) {
            ShowMessageBox(GetText(kTextImportFailed), GetText(kTextNotice),
                           CUIMessageBox::kOneButton);
            return;
        }
        // Only the active profile's display is refreshed. Importing into another profile changes
        // only the store.
        if (profile == active_profile_) {
            ShowProfileName();
            pages_.ForEach([](Page& page) { page.ReloadFromStore(); });
        }
        // A result with task 0 means the import named no task, so kDownloadAll is queued instead.
        QueueTask(result.task_to_queue != 0 ? result.task_to_queue : task::kDownloadAll);
        ShowSaveTip();
    });
}

void DeviceMainDlg::ExportProfileFile(int profile) {
    std::wstring stored;
    // The return value is ignored, so a missing name leaves stored empty and ShownProfileName
    // decides the caption.
    Store().GetProfileName(profile, stored);
    const std::wstring caption = ShownProfileName(stored, GetText(kTextProfile));
    FileRequest request;
    request.save = true;
    request.title = GetText(kTextExportProfile);
    request.filter_name = GetText(kTextProfileFiles);
    // For a caption X, the chooser suggests the file name X.xml. The same caption is also passed
    // to ExportProfile.
    request.suggested_name = caption + kExchangeExtension;
    ChooseFile(request, [this, profile, caption](const std::wstring& path) {
        if (path.empty()) {
            return;
        }
        const bool lighting = worker_ && worker_->Snapshot().model.has_lighting();
        // Only failure is reported; a successful export shows nothing.
        if (!ExportProfile(Store(), std::filesystem::path(path), profile, caption, lighting)) {
            ShowMessageBox(GetText(kTextExportFailed), GetText(kTextNotice),
                           CUIMessageBox::kOneButton);
        }
    });
}

// ---- about ----

void DeviceMainDlg::ShowAbout() {
    // Only one about window at a time.
    if (open_about_ != nullptr) {
        return;
    }
    // The release stays 0 when offline, when the link kind is negative, or when the manager cannot
    // give a release number for it.
    int release = 0;
    if (device_online_) {
        const int kind = core_->manager().GetLinkKind();
        if (kind < 0 || !core_->manager().GetReleaseNumber(kind, release)) {
            release = 0;
        }
    }
    AboutDlg about(release);
    if (!about.CreateAbout(GetSafeHwnd())) {
        return;
    }
    // As with the profile list, the pointer to the stack dialog is valid only during ShowModal.
    open_about_ = &about;
    about.ShowModal(DUI::SW_SHOW);
    open_about_ = nullptr;
}

}  // namespace pellora
