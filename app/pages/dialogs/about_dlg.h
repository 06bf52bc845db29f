#pragma once
// The about window of the tray menu: the logo, the current mouse's firmware version and the
// copyright line.

#include <string>

#include "tessel/core/mdialog.h"

namespace pellora {

class AboutDlg : public DUI::MDialog {
  public:
    static constexpr const wchar_t* kWindowTitle = L"About Window";
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 300;

    enum ControlId : unsigned {
        kClose = 30,
        kLogo = 32,
        kSecondVersion = 33,
        kVersion = 34,
        kCopyright = 35,
    };

    // `release` is the current mouse's release number (BCD, 0x0125 is 1.25); 0 without one.
    explicit AboutDlg(int release) : release_(release) {}

    bool CreateAbout(DUI::HWND owner);

    void InitUI(DUI::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

  private:
    int release_;
};

// "Device version: v1.25" for release 0x125, "… v0.25" for 0x25; empty for 0 (no device).
std::wstring FirmwareVersionLine(const std::wstring& caption, int release);

}  // namespace pellora
