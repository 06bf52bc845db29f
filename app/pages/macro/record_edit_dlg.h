#pragma once
// The small dialog that asks for the key (or mouse button) of a key step the macro page
// inserts: focused, its field listens to the keyboard and to clicks on the field itself, and
// shows the name of what it caught.

#include <functional>
#include <memory>
#include <string>

#include "pages/macro/raw_capture.h"
#include "tessel/core/mdialog.h"

namespace pellora {

class RecordEditDlg : public DUI::MDialog {
  public:
    // Language text by number.
    using Texts = std::function<std::wstring(int)>;

    static constexpr const wchar_t* kWindowTitle = L"RecordEditDlg";
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 150;
    enum ControlId : unsigned { kTitle = 31, kClose = 32, kLabel = 33, kField = 34, kOk = 35 };

    explicit RecordEditDlg(Texts texts);
    ~RecordEditDlg() override;

    // Creates the (not yet modal) window centred on `owner`.
    bool CreateDialogWindow(DUI::HWND owner);
    // Runs the dialog modally with its field listening; true when OK closed it.
    bool Run();
    // What the field caught last: a keyboard key (virtual-key code) or a mouse button.
    const CapturedEvent& Chosen() const { return chosen_; }
    bool Capturing() const { return capture_ != nullptr; }

    void InitUI(DUI::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
    // Keys go to the field's name, not into its text.
    int PreTranslateMessage(DUI::MSG* msg) override;

  private:
    void OnCaptured(const CapturedEvent& event);
    void SetFieldText(const std::wstring& text);

    Texts texts_;
    std::unique_ptr<RawCapture> capture_;
    CapturedEvent chosen_;
    bool confirmed_ = false;
};

}  // namespace pellora
