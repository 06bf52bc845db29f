#pragma once
// The profile list that opens above the profile button: a click switches to a profile, a row
// is renamed in place, and the two buttons import into or export the selected profile. It
// answers its owner with posted WM_PROFILE_NOTIFY messages, which arrive after it has closed.

#include "tessel/core/mdialog.h"

namespace DUI {
class DListBox;
}

namespace pellora {

class DeviceDatabase;

class ProfileDlg : public DUI::MDialog {
  public:
    static constexpr const wchar_t* kWindowTitle = L"ProfileDlg";
    // The owner's message and its three requests (wParam; lParam = the profile).
    static constexpr unsigned WM_PROFILE_NOTIFY = 1705;
    static constexpr unsigned kSwitch = 0;
    static constexpr unsigned kImport = 1;
    static constexpr unsigned kExport = 2;

    enum ControlId : unsigned {
        kBackground = 30,
        kList = 31,
        kImportButton = 32,
        kExportButton = 33
    };

    ProfileDlg(DUI::HWND owner, DeviceDatabase& db, int current_profile);

    // Creates the window over `screen_rect`.
    bool CreateList(DUI::CRect screen_rect);
    DUI::DListBox* List() const { return list_; }

    void InitUI(DUI::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    long OnNcActivate(int active) override;

  private:
    void Fill();
    void OnRenamed(int row);
    void Post(unsigned request, int profile);
    void Finish();

    DUI::HWND owner_;
    DeviceDatabase& db_;
    int current_;
    DUI::DListBox* list_ = nullptr;
    int renamed_profile_ = 0;
    bool renamed_ = false;
    // Set once the dialog has answered and is closing: losing the activation while it closes
    // must not answer again.
    bool closing_ = false;
};

}  // namespace pellora
