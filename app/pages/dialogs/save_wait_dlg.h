#pragma once
// The "saving" pop-up shown after each change sent to the mouse: the logo, a line of text and a
// running bar. It stays two seconds after the last change, never takes the focus from the
// window the user works in, and runs no timer while it is hidden.

#include "tessel/core/mdialog.h"

namespace DUI {
class MProgress2;
}

namespace pellora {

class SaveWaitDlg : public DUI::MDialog {
  public:
    static constexpr const wchar_t* kWindowTitle = L"SaveWaitDlg";
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 200;
    // How long the pop-up stays after the last change.
    static constexpr unsigned kShowMs = 2000;
    // Window timer that hides it.
    static constexpr unsigned kHideTimer = 200;
    // The bar's animation period while shown.
    static constexpr unsigned kAnimationMs = 2;

    enum ControlId : unsigned { kLogo = 31, kMessage = 32, kProgress = 33 };

    SaveWaitDlg() = default;
    ~SaveWaitDlg() override;

    // Creates the (hidden) window centred on `owner`.
    bool CreatePopup(DUI::HWND owner);
    // Shows the pop-up, or keeps it for another two seconds.
    void ShowTip();
    // Hides it now (a state change closes the pop-ups).
    void HideTip();
    bool Shown() { return IsWindowVisible() != 0; }
    bool AnimationRunning() const { return animation_ != 0; }
    // Re-reads its text in the current language.
    void ReloadTexts();

    void InitUI(DUI::CRect client) override;
    long OnTimer(unsigned id) override;

  private:
    DUI::MProgress2* progress_ = nullptr;
    unsigned animation_ = 0;
};

}  // namespace pellora
