/*
 * Shows the DPI pop-up. It is created hidden, topmost and outside the task bar, with a value text,
 * a unit text, a progress bar and a close button. Each Show call writes the value, fills the bar,
 * moves the window to the bottom-right corner of the work area and restarts a two-second hide
 * timer. Both the close button and the timer end up in Hide. Show does nothing until CreatePopup
 * has produced a window.
 */
#include "pages/dialogs/dpi_msg_dlg.h"

#include <string>

#include "files/language.h"
#include "pages/dialogs/dialog_style.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/range_controls.h"
#include "tessel/controls/static_controls.h"
#include "tessel/core/manager.h"

namespace pellora {

using DUI::CRect;
using namespace dialogs;

namespace {

constexpr int kTextCloseTip = 5;
constexpr int kValueFontSize = 36;
constexpr int kUnitFontSize = 20;
constexpr DUI::DWORD kUnitColour = 0xFFC8C8C8;
// The window is created invisible, so it first appears on a Show call; the topmost flag keeps it
// above other windows.
constexpr DUI::DWORD kHiddenPopupStyle = kPopupStyle & ~DUI::WS_VISIBLE;
constexpr DUI::DWORD kTopmostToolWindow = kToolWindow | DUI::WS_EX_TOPMOST;

}  // namespace

bool DPIMsgDlg::CreatePopup(DUI::HWND owner) {
    return Create(owner, kWindowTitle, kHiddenPopupStyle, kTopmostToolWindow,
                  CRect(0, 0, kWidth, kHeight)) != nullptr;
}

void DPIMsgDlg::InitUI(CRect client) {
    const int w = client.Width();
    if (auto* close =
            Make<DUI::CImageButton>(*this, L"CImageButton", kClose, CRect(w - 34, 4, w - 4, 34))) {
        close->SetImage(kCloseImage, kButtonFrames);
        close->SetFrameSize(0);
    }
    // "1600" is only a placeholder value, shown until the first Show replaces it.
    if (auto* value = Make<DUI::MText>(*this, L"MText", kValue, CRect(10, 30, 170, 80), L"1600")) {
        value->SetFontWidth(kValueFontSize);
        value->SetTextColor(DUI::Manager::GetSelectColor());
        value->SetAlignment(DUI::DT_LEFT, DUI::DT_BOTTOM);
    }
    if (auto* unit = Make<DUI::MText>(*this, L"MText", kUnit, CRect(170, 50, 310, 80), L"DPI")) {
        unit->SetFontWidth(kUnitFontSize);
        unit->SetTextColor(kUnitColour);
        unit->SetAlignment(DUI::DT_LEFT, DUI::DT_BOTTOM);
    }
    if (auto* bar = Make<DUI::MProgress>(*this, L"MProgress", kBar, CRect(10, 80, w - 20, 100))) {
        bar->SetMaxProgress(kBarMaximum);
    }
    // The tooltip is set after the close button exists; the same method is used again when the
    // language changes.
    ReloadTexts();
}

void DPIMsgDlg::ReloadTexts() {
    if (DUI::MControl* close = GetControl(kClose)) {
        close->SetTooltip(GetText(kTextCloseTip).c_str());
    }
}

void DPIMsgDlg::Show(int dpi) {
    // Before the window exists there are no controls and no timer to use, so the call is ignored
    // and is not counted.
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    if (auto* value = dynamic_cast<DUI::MText*>(GetControl(kValue))) {
        value->SetTitle(std::to_wstring(dpi).c_str());
    }
    if (auto* bar = dynamic_cast<DUI::MProgress*>(GetControl(kBar))) {
        bar->SetProgress(dpi);
    }
    DUI::RECT work{};
    // The monitor's work area is tried first, then the general work area as a fallback. For
    // example, a work area ending at right 1920 and bottom 1040 puts the window at x 1618 (1920 −
    // 300 − 2) and y 908 (1040 − 130 − 2). If both lookups fail, the window keeps its last
    // position.
    if (DUI::GetMonitorWorkArea(GetSafeHwnd(), &work) || DUI::GetWorkArea(&work)) {
        SetWindowPos(nullptr, work.right - kWidth - kCornerGap, work.bottom - kHeight - kCornerGap,
                     kWidth, kHeight, DUI::SWP_NOACTIVATE);
    }
    // Killing the timer before setting it again restarts the countdown. A show that comes within
    // two seconds of another therefore pushes the hide back, rather than letting the earlier timer
    // fire.
    KillTimer(kHideTimer);
    SetTimer(kHideTimer, kShowMs);
    ShowWindow(DUI::SW_SHOWNOACTIVATE);
    // The counter only counts calls made after the window exists.
    ++shows_;
}

void DPIMsgDlg::Hide() {
    // The timer is stopped so that a pending tick cannot hide a later show.
    KillTimer(kHideTimer);
    ShowWindow(DUI::SW_HIDE);
}

long DPIMsgDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
    if (id == kClose && code == kClicked) {
        Hide();
        return 1;
    }
    return 0;
}

long DPIMsgDlg::OnTimer(unsigned id) {
    if (id == kHideTimer) {
        Hide();
    }
    return 0;
}

}  // namespace pellora
