#include "pages/dialogs/about_dlg.h"

#include <cwchar>
#include <iterator>

#include "files/language.h"
#include "pages/dialogs/dialog_style.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/static_controls.h"

namespace pellora {

using DUI::CRect;
using namespace dialogs;

namespace {

constexpr int kTextCopyright = 2;
constexpr int kTextCloseTip = 5;
constexpr int kTextDeviceVersion = 16;
constexpr DUI::DWORD kInnerColour = 0x1A1A1A;
constexpr DUI::DWORD kBorderColour = 0x969696;
constexpr DUI::DWORD kCopyrightColour = 0xFF969696;
constexpr int kLogoWidth = 260;

}  // namespace

// Zero or a negative release yields an empty string. Otherwise the high part is printed in hex as
// the major number, and the low byte as two hex digits. For example, 0x125 gives 1 and 0x25, so
// the line reads "caption: v1.25", and 0x105 gives "v1.05".
std::wstring FirmwareVersionLine(const std::wstring& caption, int release) {
    if (release <= 0) {
        return {};
    }
    // The release is binary-coded decimal: the low byte is always two digits.
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%ls: v%x.%02x", caption.c_str(),
                  static_cast<unsigned>(release) >> 8, static_cast<unsigned>(release) & 0xFF);
    return text;
}

// The window is created at the origin with its fixed size and no extended style, so it is not a
// tool window the way the other pop-ups are. It is centred only after creation has succeeded.
bool AboutDlg::CreateAbout(DUI::HWND owner) {
    if (Create(owner, kWindowTitle, kPopupStyle, 0, CRect(0, 0, kWidth, kHeight)) == nullptr) {
        return false;
    }
    CenterWindow();
    return true;
}

void AboutDlg::InitUI(CRect client) {
    const int w = client.Width();
    const int h = client.Height();
    GetPaintManager().SetBackColor(kInnerColour, kBorderColour);
    // The close button is a 19-pixel square placed 21 pixels in from the top-right corner.
    if (auto* close = Make<DUI::CImageButton>(*this, L"CImageButton", kClose,
                                              CRect(w - 40, 15, w - 21, 34))) {
        close->SetImage(kCloseImage, kButtonFrames);
        close->SetFrameSize(0);
        close->SetTooltip(GetText(kTextCloseTip).c_str());
    }
    // The logo is centred horizontally. With the 500-pixel width it spans x 120 to 380, at y 80 to
    // 120.
    if (auto* logo = Make<DUI::MPicture>(
            *this, L"MPicture", kLogo,
            CRect((w - kLogoWidth) / 2, 80, (w - kLogoWidth) / 2 + kLogoWidth, 120))) {
        logo->SetImage(L"logo.png", 1);
        logo->SetShowMode(DUI::SHOW_MODE_NORMAL);
        logo->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    const std::wstring line = FirmwareVersionLine(GetText(kTextDeviceVersion), release_);
    // The two rows are stacked 35 pixels apart around the horizontal centre, and both get the same
    // version line. With no release, both rows are empty.
    const struct {
        unsigned id;
        CRect rect;
    } versions[] = {{kVersion, CRect(w / 2 - 100, 150, w / 2 + 100, 185)},
                    {kSecondVersion, CRect(w / 2 - 100, 185, w / 2 + 100, 220)}};
    for (const auto& v : versions) {
        if (auto* text = Make<DUI::MText>(*this, L"MText", v.id, v.rect)) {
            text->SetTitle(line.c_str());
            text->SetTextColor(0xFFFFFFFF);
            text->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
        }
    }
    if (auto* text =
            Make<DUI::MText>(*this, L"MText", kCopyright, CRect(10, h - 40, w - 10, h - 5))) {
        text->SetTitle(GetText(kTextCopyright).c_str());
        text->SetTextColor(kCopyrightColour);
        text->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
}

// Returns 1 only for a click on the close button, which closes the window; every other message
// returns 0.
long AboutDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
    if (id == kClose && code == kClicked) {
        DoClose();
        return 1;
    }
    return 0;
}

}  // namespace pellora
