#pragma once
// The on-screen DPI pop-up: the new DPI in the corner of the work area when the level changes
// on the mouse or on the page. It never takes the focus and hides itself two seconds after the
// last show.

#include "tessel/core/mdialog.h"

namespace pellora {

class DPIMsgDlg : public DUI::MDialog {
  public:
    static constexpr const wchar_t* kWindowTitle = L"DPIMsgDlg";
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 130;
    static constexpr unsigned kHideTimer = 100;
    static constexpr unsigned kShowMs = 2000;
    // The bar's full scale.
    static constexpr int kBarMaximum = 16000;
    // Distance from the work area's right and bottom edges.
    static constexpr int kCornerGap = 2;

    enum ControlId : unsigned { kClose = 30, kValue = 31, kUnit = 32, kBar = 33 };

    bool CreatePopup(DUI::HWND owner);
    // Shows `dpi` in the corner, or keeps showing it for another two seconds.
    void Show(int dpi);
    void Hide();
    bool Shown() { return IsWindowVisible() != 0; }
    // How many times it was shown, for the tests.
    int Shows() const { return shows_; }
    void ReloadTexts();

    void InitUI(DUI::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    long OnTimer(unsigned id) override;

  private:
    int shows_ = 0;
};

}  // namespace pellora
