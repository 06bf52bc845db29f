/*
 * Builds the two update popups on MDialog. UpdateTipDlg is centred over its owner, fills a
 * message, a status line and a progress bar, closes on a one-shot timer or Escape, and reports its
 * destruction once through a callback. UpdateProcessDlg turns the wParam of each
 * WM_UPDATE_PROGRESS message into the bar's position and a percentage line.
 */
#include "shell/update_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "shell/main_window_ids.h"
#include "tessel/controls/range_controls.h"
#include "tessel/controls/static_controls.h"
#include "tessel/platform/window.h"

namespace pellora {

namespace {

constexpr DUI::DWORD kMessageColour = 0xFFC80A0A;
constexpr DUI::DWORD kTextColour = 0xFFFFFFFF;
constexpr int kFontSize = 14;
constexpr unsigned kSelfCloseTimer = 1;
constexpr DUI::DWORD kPopupStyle = DUI::WS_POPUP;
constexpr int kProgressMax = 100;

}  // namespace

UpdateTipDlg::UpdateTipDlg(std::wstring message, std::wstring status, std::function<void()> closed)
    : message_(std::move(message)), status_(std::move(status)), closed_(std::move(closed)) {}

bool UpdateTipDlg::Open(DUI::HWND owner, DUI::CRect owner_rect) {
    // Centres on the owner: for left 100 and width 1000, x = 100 + (1000 - 391) / 2 = 404; for top
    // 50 and height 600, y = 50 + (600 - 130) / 2 = 285.
    const int x = owner_rect.left + (owner_rect.Width() - kWidth) / 2;
    const int y = owner_rect.top + (owner_rect.Height() - kHeight) / 2;
    // A null result means no native window was made; the caller gets false and nothing is shown.
    if (Create(owner, L"UpdateTipDlg", kPopupStyle, 0, DUI::CRect(x, y, x + kWidth, y + kHeight)) ==
        nullptr) {
        return false;
    }
    ShowWindow(DUI::SW_SHOW);
    return true;
}

void UpdateTipDlg::InitUI(DUI::CRect client) {
    LoadBKImage(L"img_upgrade_bkg.png");
    const int w = client.Width();
    // A control whose creation does not yield the expected type is skipped; the others are still
    // built.
    if (auto* text = dynamic_cast<DUI::MText*>(
            CreateControl(L"MText", kMessage, DUI::CRect(20, 10, w - 20, 60), L"", 1, 1))) {
        text->SetTitle(message_.c_str());
        text->SetTextColor(kMessageColour);
        text->SetFontWidth(kFontSize);
        text->EnableMultiLine(1);
    }
    if (auto* text = dynamic_cast<DUI::MText*>(
            CreateControl(L"MText", kStatus, DUI::CRect(20, 60, w - 20, 80), L"", 1, 1))) {
        text->SetTitle(status_.c_str());
        text->SetTextColor(kTextColour);
        text->SetFontWidth(kFontSize);
    }
    if (auto* bar = dynamic_cast<DUI::MProgress*>(
            CreateControl(L"MProgress", kProgress, DUI::CRect(20, 80, w - 20, 116), L"", 1, 1))) {
        bar->SetMaxProgress(kProgressMax);
    }
}

int UpdateTipDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    // The countdown of kSelfCloseMs (5000 ms) starts here, at dialog initialisation.
    close_timer_ = SetTimer(kSelfCloseTimer, kSelfCloseMs);
    return 1;
}

long UpdateTipDlg::OnTimer(unsigned id) {
    if (id == kSelfCloseTimer) {
        // Killed before DoOK so the timer cannot fire a second time while the dialog closes.
        KillTimer(kSelfCloseTimer);
        DoOK();
    }
    return 0;
}

long UpdateTipDlg::OnKeyDown(unsigned key, unsigned, unsigned) {
    // Only Escape is taken; other keys return 0 and are left unhandled here.
    if (key == DUI::VK_ESCAPE) {
        DoCancel();
        return 1;
    }
    return 0;
}

void UpdateTipDlg::OnDestroyMessage(DUI::HWND hwnd) {
    // The base class finishes its teardown before the owner's callback runs.
    MDialog::OnDestroyMessage(hwnd);
    if (closed_) {
        // Once: the owner may delete this object from the callback's posted work.
        auto closed = std::move(closed_);
        closed_ = nullptr;
        closed();
    }
}

void UpdateProcessDlg::InitUI(DUI::CRect client) {
    LoadBKImage(L"img_area_content.png");
    const int w = client.Width();
    if (auto* text = dynamic_cast<DUI::MText*>(
            CreateControl(L"MText", kText, DUI::CRect(10, 30, w - 20, 50), L"", 1, 1))) {
        text->SetTextColor(kTextColour);
        text->SetFontWidth(kFontSize);
    }
    if (auto* bar = dynamic_cast<DUI::MProgress*>(
            CreateControl(L"MProgress", kProgress, DUI::CRect(10, 60, w - 20, 80), L"", 1, 1))) {
        bar->SetMaxProgress(kProgressMax);
    }
}

long UpdateProcessDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
    if (msg == mainwnd::WM_UPDATE_PROGRESS) {
        // A percentage outside 0..100 is shown at the nearest end.
        percent_ = std::clamp(static_cast<int>(wParam), 0, kProgressMax);
        if (auto* bar = dynamic_cast<DUI::MProgress*>(GetControl(kProgress))) {
            bar->SetProgress(percent_);
        }
        if (auto* text = dynamic_cast<DUI::MText*>(GetControl(kText))) {
            // Sixty-four wide characters hold the fixed text with a percentage of up to three
            // digits.
            wchar_t line[64];
            std::swprintf(line, std::size(line), L"下载文件中: %d%%", percent_);
            text->SetTitle(line);
        }
        return 1;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

}  // namespace pellora
