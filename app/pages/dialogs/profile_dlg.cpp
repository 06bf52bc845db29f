/*
 * Implements the profile pop-up list. InitUI builds a framed list and two buttons, and Fill loads
 * the rows from the database, storing each profile's id as its row's item data. A row click, an
 * import or export click, or losing activation each posts requests to the owner through Post and
 * then closes through Finish. In-place renames are written to the database at once, and a switch
 * to the renamed profile is posted only when the list closes. The closing_ flag makes sure a
 * dialog that is already closing answers no further messages.
 */
#include "pages/dialogs/profile_dlg.h"

#include "files/language.h"
#include "pages/dialogs/dialog_style.h"
#include "pages/dialogs/profile_name.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/static_controls.h"
#include "tessel/widgets/macro_widgets.h"

namespace pellora {

using DUI::CRect;
using namespace dialogs;

namespace {

constexpr int kTextProfile = 61;
constexpr int kTextImport = 26;
constexpr int kTextExport = 27;
constexpr int kListFontSize = 14;
constexpr int kAreaBorder = 10;
constexpr int kListFrames = 2;
// The list's notifications: a row clicked, an in-place rename finished.
constexpr unsigned kRowClicked = 2;
constexpr unsigned kRenameDone = 29;

}  // namespace

ProfileDlg::ProfileDlg(DUI::HWND owner, DeviceDatabase& db, int current_profile)
    : owner_(owner), db_(db), current_(current_profile) {}

bool ProfileDlg::CreateList(CRect screen_rect) {
    return Create(owner_, kWindowTitle, kPopupStyle, kToolWindow, screen_rect) != nullptr;
}

void ProfileDlg::InitUI(CRect client) {
    const int w = client.Width();
    const int h = client.Height();
    // The framed picture and the list share the same rectangle, leaving the bottom 45 pixels for
    // the two half-width buttons.
    const CRect area(10, 10, w - 10, h - 45);
    if (auto* bkg = Make<DUI::MPicture>(*this, L"MPicture", kBackground, area)) {
        bkg->SetImage(L"img_area_content.png", 1);
        bkg->SetShowMode(DUI::SHOW_MODE_FRAME, kAreaBorder);
    }
    list_ = Make<DUI::DListBox>(*this, L"DListBox", kList, area);
    if (list_ != nullptr) {
        list_->SetImage(L"img_list_bkg.png", kListFrames);
        list_->SetFontWidth(kListFontSize);
        list_->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
        list_->EnableShowEdit(true);
    }
    const auto button = [&](unsigned id, CRect rect, int text) {
        if (auto* b = Make<DUI::MButton>(*this, L"MButton", id, rect)) {
            b->SetImage(kButtonImage, kButtonFrames);
            b->SetTitle(GetText(text).c_str());
        }
    };
    button(kImportButton, CRect(10, h - 35, w / 2 - 5, h - 7), kTextImport);
    button(kExportButton, CRect(w / 2 + 5, h - 35, w - 10, h - 7), kTextExport);
    Fill();
}

void ProfileDlg::Fill() {
    if (list_ == nullptr) {
        return;
    }
    // The list is cleared before it is refilled, so calling Fill again does not duplicate rows.
    list_->DeleteAllItems();
    ProfileList profiles;
    db_.ListProfiles(profiles);
    const std::wstring word = GetText(kTextProfile);
    for (const auto& p : profiles) {
        // The row shows the display form of the stored name. The item data carries the profile id,
        // which every later request reads back.
        list_->AddString(ShownProfileName(p->name, word).c_str(), p->id, 0);
    }
    // Selects the row whose item data equals the current profile's id.
    list_->SetCurData(current_);
}

long ProfileDlg::OnMessage(unsigned id, unsigned code, unsigned wParam, long) {
    // Once Finish has run, or if the list could not be made, messages are left unanswered.
    if (closing_ || list_ == nullptr) {
        return 0;
    }
    if (id == kList && code == kRowClicked) {
        const int row = list_->GetCurSel();
        // A click that left no row selected returns -1 from GetCurSel; it is consumed but neither
        // posts nor closes.
        if (row >= 0) {
            Post(kSwitch, list_->GetItemData(row));
            Finish();
        }
        return 1;
    }
    if (id == kList && code == kRenameDone) {
        OnRenamed(static_cast<int>(wParam));
        return 1;
    }
    if ((id == kImportButton || id == kExportButton) && code == kClicked) {
        const int selected = list_->GetCurData();
        // After a rename, a switch to the selected profile is posted ahead of the import or export
        // request.
        if (renamed_) {
            Post(kSwitch, selected);
        }
        Post(id == kImportButton ? kImport : kExport, selected);
        Finish();
        return 1;
    }
    return 0;
}

void ProfileDlg::OnRenamed(int row) {
    // The row index comes from the notification's wParam, so it is checked against the list before
    // it is used.
    if (row < 0 || row >= list_->GetItemCount()) {
        return;
    }
    const int profile = list_->GetItemData(row);
    const std::wstring text = list_->GetItemText(row);
    std::wstring stored;
    // An empty name or a rejected rename puts the stored name back in the row. If even that lookup
    // fails, the row keeps the edited text.
    if (text.empty() || !db_.RenameProfile(profile, text)) {
        // No name, or the store kept the old one: the row shows what is stored.
        if (db_.GetProfileName(profile, stored)) {
            list_->ModifyItemString(row, ShownProfileName(stored, GetText(kTextProfile)).c_str());
        }
        return;
    }
    renamed_profile_ = profile;
    renamed_ = true;
}

long ProfileDlg::OnNcActivate(int active) {
    // Gaining activation needs no answer. Losing it while already closing must not post a second
    // time.
    if (active != 0 || closing_) {
        return 0;
    }
    // The user clicked elsewhere: a renamed profile is made current, then the list goes.
    if (list_ != nullptr) {
        list_->HideEdit();
    }
    if (renamed_) {
        Post(kSwitch, renamed_profile_);
    }
    Finish();
    return 0;
}

void ProfileDlg::Post(unsigned request, int profile) {
    // Nothing is sent without an owner or for a non-positive profile id.
    if (owner_ != nullptr && profile > 0) {
        DUI::PostMessageW(owner_, WM_PROFILE_NOTIFY, request, profile);
    }
}

void ProfileDlg::Finish() {
    // The flag is set before DoClose, so the loss of activation that comes with closing is ignored
    // by OnNcActivate.
    closing_ = true;
    DoClose();
}

}  // namespace pellora
