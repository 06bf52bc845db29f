/*
 * Implements the modal message box. CreateBox sets up the framed background and creates the
 * centred window. InitUI lays out the title, a multi-line message and the buttons chosen by the
 * style. Run shows the window modally and turns the confirmed_ flag into the result. Only
 * OnMessage sets that flag, and only for a click on the confirm button. ShowMessageBox wraps the
 * whole sequence for callers.
 */
#include "pages/dialogs/message_box.h"

#include "files/language.h"
#include "pages/dialogs/dialog_style.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/static_controls.h"

namespace pellora {

using DUI::CRect;
using namespace dialogs;

namespace {

constexpr const wchar_t* kBackground = L"bk_prompt.png";
constexpr int kBackgroundBorder = 30;
// Language texts of the buttons: OK of a notice, OK and Cancel of a question.
constexpr int kTextNoticeOk = 20;
constexpr int kTextConfirm = 23;
constexpr int kTextCancel = 25;

}  // namespace

CUIMessageBox::CUIMessageBox(std::wstring message, std::wstring title, int style)
    : message_(std::move(message)), title_(std::move(title)), style_(style) {}

bool CUIMessageBox::CreateBox(DUI::HWND owner) {
    // The background mode and image are set before Create, while the window does not yet exist.
    SetBackMode(DUI::BACK_MODE_FRAME, kBackgroundBorder);
    LoadBKImage(kBackground);
    if (Create(owner, kWindowTitle, kPopupStyle, kToolWindow, CRect(0, 0, kWidth, kHeight)) ==
        nullptr) {
        return false;
    }
    CenterWindow();
    return true;
}

// ShowModal returns once the box has closed, by whatever route. The result depends only on what
// OnMessage recorded.
int CUIMessageBox::Run() {
    ShowModal(DUI::SW_SHOW);
    // The close code of the window does not count: only the confirm button confirms.
    return confirmed_ ? kConfirmed : kCancelled;
}

void CUIMessageBox::InitUI(CRect client) {
    const int w = client.Width();
    const int h = client.Height();
    if (auto* title = Make<DUI::MText>(*this, L"MText", kTitle, CRect(20, 15, w - 20, 45))) {
        title->SetTitle(title_.c_str());
        title->SetFontWidth(kDialogFontSize);
        title->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    // The message fills the space between the title and the button row, and wraps over several
    // lines.
    if (auto* text = Make<DUI::MText>(*this, L"MText", kMessage, CRect(20, 50, w - 20, h - 50))) {
        text->SetTitle(message_.c_str());
        text->SetFontWidth(kDialogFontSize);
        text->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
        text->EnableMultiLine(1);
    }
    const auto button = [&](unsigned id, CRect rect, int text) {
        if (auto* b = Make<DUI::MButton>(*this, L"MButton", id, rect)) {
            b->SetImage(kButtonImage, kButtonFrames);
            b->SetFontWidth(kDialogFontSize);
            b->SetTitle(GetText(text).c_str());
        }
    };
    // One button spans x 60 to w−60, which is 60 to 370 at the 430-pixel width. Two buttons are
    // each 100 pixels wide, set 20 pixels either side of the centre m = 215: confirm at 95 to 195
    // and cancel at 235 to 335. Any other style value creates no buttons, leaving only the
    // window's own close.
    if (style_ == kOneButton) {
        button(kConfirm, CRect(60, h - 50, w - 60, h - 14), kTextNoticeOk);
    } else if (style_ == kTwoButtons) {
        const int m = w / 2;
        button(kConfirm, CRect(m - 120, h - 50, m - 20, h - 14), kTextConfirm);
        button(kCancel, CRect(m + 20, h - 50, m + 120, h - 14), kTextCancel);
    }
}

long CUIMessageBox::OnMessage(unsigned id, unsigned code, unsigned, long) {
    if (code != kClicked) {
        return 0;
    }
    if (id == kConfirm) {
        // The flag is set before DoOK ends the modal loop, so Run reads true.
        confirmed_ = true;
        DoOK();
        return 1;
    }
    if (id == kCancel) {
        DoCancel();
        return 1;
    }
    return 0;
}

int ShowMessageBox(DUI::HWND owner, const std::wstring& message, const std::wstring& title,
                   int style) {
    CUIMessageBox box(message, title, style);
    // A box that could not be created counts as cancelled, so callers never see a confirmation
    // that the user did not give.
    if (!box.CreateBox(owner)) {
        return CUIMessageBox::kCancelled;
    }
    return box.Run();
}

}  // namespace pellora
