/*
 * Runs a modal dialog with one field that, while opened, captures raw input and shows the name of
 * the last key or field click it caught. Opening the field creates a RawCapture on the dialog
 * window. WM_INPUT then flows through OnWindowMessage to OnCaptured, which stores the event in
 * chosen_. Closing the field, OK, Close and the end of Run each drop the capture, and only OK sets
 * the result that Run returns.
 */
#include "pages/macro/record_edit_dlg.h"

#include "pages/dialogs/dialog_style.h"
#include "pages/macro/macro_texts.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/medit.h"
#include "tessel/controls/static_controls.h"
#include "tessel/platform/window.h"

namespace pellora {

using DUI::CRect;
using namespace dialogs;

namespace {

namespace text = macro_text;

constexpr const wchar_t* kBackground = L"bk_prompt.png";
constexpr int kBackgroundBorder = 30;
constexpr int kFieldLength = 10;
constexpr int kEditFrames = 4;
// These are the field's notification codes that OnMessage reacts to.
constexpr unsigned kEditClosed = 29;
constexpr unsigned kEditOpened = 30;

}  // namespace

RecordEditDlg::RecordEditDlg(Texts texts) : texts_(std::move(texts)) {}

RecordEditDlg::~RecordEditDlg() = default;

bool RecordEditDlg::CreateDialogWindow(DUI::HWND owner) {
    SetBackMode(DUI::BACK_MODE_FRAME, kBackgroundBorder);
    LoadBKImage(kBackground);
    if (Create(owner, kWindowTitle, kPopupStyle, kToolWindow, CRect(0, 0, kWidth, kHeight)) ==
        nullptr) {
        return false;
    }
    CenterWindow();
    return true;
}

bool RecordEditDlg::Run() {
    // The field listens from the start, as if the user had clicked it.
    if (auto* field = dynamic_cast<DUI::MEdit*>(GetControl(kField))) {
        field->ShowEdit();
    }
    ShowModal(DUI::SW_SHOW);
    // The capture is dropped after the modal loop however it ended, so no registration outlives
    // the dialog. confirmed_ stays false unless OK was clicked.
    capture_.reset();
    return confirmed_;
}

void RecordEditDlg::InitUI(CRect client) {
    const int w = client.Width();
    const int h = client.Height();
    if (auto* title =
            Make<DUI::MText>(*this, L"MText", kTitle, CRect(w / 2 - 100, 10, w / 2 + 100, 40))) {
        title->SetTitle(texts_(text::kKeyDialogTitle).c_str());
        title->SetFontWidth(kDialogFontSize);
        title->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    if (auto* close = Make<DUI::CImageButton>(*this, L"CImageButton", kClose,
                                              CRect(w - 40, 15, w - 10, 45))) {
        close->SetImage(kCloseImage, kButtonFrames);
        close->SetFrameSize(0);
        close->SetTooltip(texts_(text::kClose).c_str());
    }
    if (auto* label = Make<DUI::MText>(*this, L"MText", kLabel, CRect(25, 60, 125, 90))) {
        label->SetTitle(texts_(text::kKey).c_str());
        label->SetFontWidth(kDialogFontSize);
        label->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
    }
    if (auto* field = Make<DUI::MEdit>(*this, L"MEdit", kField, CRect(125, 60, 325, 90))) {
        field->SetImage(L"img_edit.png", kEditFrames);
        field->SetLimitText(kFieldLength);
        field->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
        field->SetFontWidth(kDialogFontSize);
        field->SetTipInfo(texts_(text::kPressKey).c_str());
    }
    if (auto* ok = Make<DUI::MButton>(*this, L"MButton", kOk,
                                      CRect(w / 2 - 60, h - 50, w / 2 + 60, h - 20))) {
        ok->SetImage(kButtonImage, kButtonFrames);
        ok->SetFontWidth(kDialogFontSize);
        ok->SetTitle(texts_(text::kOk).c_str());
    }
}

void RecordEditDlg::SetFieldText(const std::wstring& shown) {
    if (auto* field = dynamic_cast<DUI::MEdit*>(GetControl(kField))) {
        field->SetEditText(shown.c_str());
    }
}

long RecordEditDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
    if (id == kField) {
        if (code == kEditOpened) {
            // Opening clears the shown name so the field waits for a new key. chosen_ itself is
            // kept until something new is caught.
            SetFieldText(L"");
            capture_ = std::make_unique<RawCapture>(GetSafeHwnd());
        } else if (code == kEditClosed) {
            capture_.reset();
            // On close the field shows chosen_ again, so whatever it held while capturing is
            // replaced by the last accepted name, which is empty if none was caught.
            SetFieldText(chosen_.name);
        }
        return 1;
    }
    if (code != kClicked) {
        return 0;
    }
    if (id == kOk) {
        confirmed_ = true;
        capture_.reset();
        DoOK();
        return 1;
    }
    if (id == kClose) {
        capture_.reset();
        DoCancel();
        return 1;
    }
    return 0;
}

long RecordEditDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
    if (msg == DUI::WM_INPUT) {
        if (capture_ != nullptr) {
            // WM_INPUT is consumed even when there is no capture, but events are read only while
            // the field listens.
            OnCaptured(ReadCapturedEvent(lParam));
        }
        return 1;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

int RecordEditDlg::PreTranslateMessage(DUI::MSG* msg) {
    if (msg != nullptr && capture_ != nullptr && IsKeyboardMessage(msg->message)) {
        // While capturing, key messages are swallowed so that keys do not type into the field.
        // Their raw input still reaches OnCaptured through WM_INPUT.
        return 1;
    }
    return MDialog::PreTranslateMessage(msg);
}

void RecordEditDlg::OnCaptured(const CapturedEvent& event) {
    // Releases, events without a name and events with code 0 (mouse movement, unknown keys) leave
    // the choice unchanged.
    if (!event.press || event.name.empty() || event.code == 0) {
        return;
    }
    if (event.kind == CapturedEvent::kMouse) {
        // Only a click on the field itself chooses a button (the others work the dialog).
        DUI::POINT point = event.screen;
        DUI::MControl* field = GetControl(kField);
        if (field == nullptr || !DUI::ScreenToClient(GetSafeHwnd(), &point) ||
            !field->GetRect().PtInRect(DUI::CPoint(point.x, point.y))) {
            return;
        }
    } else if (event.kind != CapturedEvent::kKeyboard) {
        return;
    }
    // The last accepted event wins. A held key's repeats are presses too, so they rewrite the same
    // choice.
    chosen_ = event;
    SetFieldText(event.name);
}

}  // namespace pellora
