#pragma once
// The program's one way to ask the user something or tell them something: a small modal box
// with a title, a message and one button (OK) or two (OK, Cancel).

#include <string>

#include "tessel/core/mdialog.h"

namespace pellora {

class CUIMessageBox : public DUI::MDialog {
  public:
    // Styles: one button, or a confirm and a cancel button.
    static constexpr int kOneButton = 0;
    static constexpr int kTwoButtons = 4;
    // What ShowMessageBox returns: the confirm button, or anything else (cancel, the window's
    // close, Alt+F4, the program closing transient windows).
    static constexpr int kConfirmed = 1;
    static constexpr int kCancelled = 2;
    // The window title other code finds the box by.
    static constexpr const wchar_t* kWindowTitle = L"MessageBox";
    static constexpr int kWidth = 430;
    static constexpr int kHeight = 230;

    enum ControlId : unsigned { kTitle = 31, kMessage = 32, kConfirm = 33, kCancel = 34 };

    CUIMessageBox(std::wstring message, std::wstring title, int style);

    // Creates the (not yet modal) window centred on `owner`.
    bool CreateBox(DUI::HWND owner);
    // Runs the box modally until it closes; returns kConfirmed or kCancelled.
    int Run();
    bool Confirmed() const { return confirmed_; }

    void InitUI(DUI::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

  private:
    std::wstring message_;
    std::wstring title_;
    int style_;
    bool confirmed_ = false;
};

// Asks or informs; returns CUIMessageBox::kConfirmed only when the confirm button closed it.
int ShowMessageBox(DUI::HWND owner, const std::wstring& message, const std::wstring& title,
                   int style);

}  // namespace pellora
