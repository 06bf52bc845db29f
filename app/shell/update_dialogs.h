#pragma once
// The two small windows of a firmware update. UpdateTipDlg tells the user that the update is
// under way; it is closed by the worker (task 27, through its window handle), by Escape, or on
// its own after a few seconds. UpdateProcessDlg shows a percentage posted to it (1694).

#include <functional>
#include <string>

#include "tessel/core/mdialog.h"

namespace pellora {

class UpdateTipDlg : public DUI::MDialog {
  public:
    static constexpr int kWidth = 391;
    static constexpr int kHeight = 130;
    // Closes itself after this long even when the worker never confirms it.
    static constexpr unsigned kSelfCloseMs = 5000;

    enum ControlId : unsigned { kMessage = 31, kProgress = 32, kStatus = 33 };

    // `closed` runs on the window thread once the window is gone.
    UpdateTipDlg(std::wstring message, std::wstring status, std::function<void()> closed);

    const wchar_t* GetWindowClassName() const override { return L"UpdateTipDlg"; }
    void InitUI(DUI::CRect client) override;
    int OnInitDialog() override;
    long OnTimer(unsigned id) override;
    long OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDestroyMessage(DUI::HWND hwnd) override;

    // Creates the window over the owner's centre and shows it.
    bool Open(DUI::HWND owner, DUI::CRect owner_rect);

  private:
    std::wstring message_;
    std::wstring status_;
    std::function<void()> closed_;
    unsigned close_timer_ = 0;
};

class UpdateProcessDlg : public DUI::MDialog {
  public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 100;
    enum ControlId : unsigned { kText = 31, kProgress = 32 };

    const wchar_t* GetWindowClassName() const override { return L"UpdateProcessDlg"; }
    void InitUI(DUI::CRect client) override;
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
    int Percent() const { return percent_; }

  private:
    int percent_ = 0;
};

}  // namespace pellora
