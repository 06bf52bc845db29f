/*
 * Builds and drives the hidden "saving" pop-up: CreatePopup makes the window centred and
 * invisible, and InitUI places the logo, the message and a progress bar. ShowTip and HideTip
 * switch it on and off with two timers. The window timer kHideTimer hides it kShowMs after the
 * last ShowTip. The animation timer, whose id is kept in animation_, exists only while the pop-up
 * is shown. OnTimer sends the hide timer to HideTip, and the destructor releases an animation
 * timer that is still running.
 */
#include "pages/dialogs/save_wait_dlg.h"

#include "files/language.h"
#include "pages/dialogs/dialog_style.h"
#include "tessel/controls/range_controls.h"
#include "tessel/controls/static_controls.h"
#include "tessel/core/manager.h"

namespace pellora {

using DUI::CRect;
using namespace dialogs;

namespace {

constexpr int kTextSaving = 630;
constexpr int kMessageFontSize = 20;
constexpr int kProgressMaximum = 100;
// SetRun's "from the start, without an end" arguments: the bar runs until it is stopped.
constexpr int kRunIndeterminate = -1;
// Not visible at creation: the first change shows it.
constexpr DUI::DWORD kHiddenPopupStyle = kPopupStyle & ~DUI::WS_VISIBLE;

}  // namespace

// animation_ is zero whenever no animation timer runs, so this frees only a timer left by a dialog
// destroyed while shown.
SaveWaitDlg::~SaveWaitDlg() {
    if (animation_ != 0) {
        KillMTimer(animation_);
    }
}

bool SaveWaitDlg::CreatePopup(DUI::HWND owner) {
    // The style has WS_VISIBLE removed, so the window is centred before it can ever be seen.
    if (Create(owner, kWindowTitle, kHiddenPopupStyle, kToolWindow, CRect(0, 0, kWidth, kHeight)) ==
        nullptr) {
        return false;
    }
    CenterWindow();
    return true;
}

void SaveWaitDlg::InitUI(CRect client) {
    const int w = client.Width();
    // The logo is made with an empty rect and then sized to its image's frame at (10,10), because
    // its size is only known once the image is loaded.
    if (auto* logo = Make<DUI::MPicture>(*this, L"MPicture", kLogo, CRect())) {
        logo->SetImage(L"logo.png", 1);
        const DUI::CSize size(logo->Picture().FrameWidth(), logo->Picture().FrameHeight());
        logo->SetRect(CRect(10, 10, 10 + size.cx, 10 + size.cy));
    }
    if (auto* text = Make<DUI::MText>(*this, L"MText", kMessage, CRect(10, 100, w - 10, 130))) {
        text->SetTextColor(DUI::Manager::GetSelectColor());
        text->SetFontWidth(kMessageFontSize);
        text->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    // progress_ stays null if creation fails, and each later use checks it.
    progress_ = Make<DUI::MProgress2>(*this, L"MProgress2", kProgress, CRect(10, 130, w - 20, 150));
    if (progress_ != nullptr) {
        progress_->SetMaxProgress(kProgressMaximum);
        progress_->AddMTimer();
    }
    // ReloadTexts finds the message by its id, so it must run after the MText exists.
    ReloadTexts();
}

void SaveWaitDlg::ReloadTexts() {
    if (auto* text = dynamic_cast<DUI::MText*>(GetControl(kMessage))) {
        text->SetTitle(GetText(kTextSaving).c_str());
    }
}

void SaveWaitDlg::ShowTip() {
    // Before CreatePopup has succeeded there is no window, and ShowTip and HideTip do nothing.
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    if (progress_ != nullptr) {
        progress_->SetRun(1, kRunIndeterminate);
    }
    // Killing and then setting the hide timer restarts the countdown: changes 500 ms apart keep
    // the pop-up until 2000 ms after the last one.
    KillTimer(kHideTimer);
    SetTimer(kHideTimer, kShowMs);
    // Repeated ShowTip calls start at most one animation timer.
    if (animation_ == 0) {
        animation_ = SetMTimer(kAnimationMs);
    }
    // The user keeps working in the main window while it shows.
    ShowWindow(DUI::SW_SHOWNOACTIVATE);
}

void SaveWaitDlg::HideTip() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    KillTimer(kHideTimer);
    if (animation_ != 0) {
        KillMTimer(animation_);
        // Resetting to zero lets the next ShowTip start a new timer and keeps the destructor from
        // killing this one again.
        animation_ = 0;
    }
    if (progress_ != nullptr) {
        progress_->SetRun(0, 0);
    }
    ShowWindow(DUI::SW_HIDE);
}

long SaveWaitDlg::OnTimer(unsigned id) {
    // Any other timer id is ignored.
    if (id == kHideTimer) {
        HideTip();
    }
    return 0;
}

}  // namespace pellora
