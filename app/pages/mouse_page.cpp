/*
 * Builds and lays out the mouse settings page: three rows for firmware version, receiver and
 * factory reset. Each row has a text and a button, and the first two also have a status line.
 * Build creates the controls and calls ReloadTexts, which sets every text from the host and
 * re-shows the stored firmware status. Layout places the controls by scaled design coordinates.
 * Clicks reach OnMessage, which offers an update or shows a message box through the host.
 */
#include "pages/mouse_page.h"

#include "pages/page_host.h"
#include "pages/system_page.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/static_controls.h"
#include "tessel/platform/messages.h"

namespace pellora {

namespace {

using DUI::CRect;

constexpr DUI::DWORD kTextColour = 0xFFFFFFFF;
constexpr DUI::DWORD kLatestColour = 0xFF00C800;
constexpr int kTitleFontSize = 18;
constexpr int kFontSize = 16;
constexpr int kPanelBorder = 10;

enum Text : int {
    kTextTitle = 76,
    kTextCurrentVersion = 551,
    kTextReceiver = 552,
    kTextReset = 558,
    kTextCheck = 578,
    kTextLatestVersion = 580,
};

// Where the page starts in the window and its size, in design pixels.
// Left of the device picture, which the frame shows beside every page (its left edge is near
// x = 820 at the design size).
constexpr int kLeft = 180;
constexpr int kTop = 80;
constexpr int kWidth = 620;
// Wide enough for "Restore factory settings" on one line.
constexpr int kButtonWidth = 220;
constexpr int kRowHeight = 70;

}  // namespace

MousePage::MousePage(std::string name, unsigned container_id)
    : Page(std::move(name), container_id, {{kBackground, kReceiverCheck}}) {}

// host_ is set here. Until then, ReloadTexts and ShowFirmwareStatus leave the controls untouched.
void MousePage::Build(PageHost& host, DUI::MControl& container) {
    host_ = &host;
    controls_.Attach(container);
    const auto picture = [&](unsigned id, const wchar_t* image) {
        if (auto* p = controls_.Make<DUI::MPicture>(L"MPicture", id, true)) {
            p->SetImage(image, 1);
            p->SetShowMode(DUI::SHOW_MODE_FRAME, kPanelBorder);
        }
    };
    picture(kBackground, L"img_area_bkg.png");
    picture(kCaptionBand, L"img_area_caption.png");
    if (auto* t = controls_.Make<DUI::MText>(L"MText", kTitle)) {
        t->SetFontWidth(kTitleFontSize);
        t->SetTextColor(kTextColour);
        t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
    }
    for (unsigned id : {kFirmwarePanel, kReceiverPanel, kResetPanel}) {
        picture(id, L"img_area_content.png");
    }
    for (unsigned id : {kVersionLine, kReceiverText, kResetText, kUpdateStatus, kReceiverStatus}) {
        if (auto* t = controls_.Make<DUI::MText>(L"MText", id)) {
            t->SetFontWidth(kFontSize);
            const bool status = id == kUpdateStatus || id == kReceiverStatus;
            t->SetTextColor(status ? kLatestColour : kTextColour);
            t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
        }
    }
    for (unsigned id : {kUpgrade, kReceiverCheck, kReset}) {
        if (auto* b = controls_.Make<DUI::MButton>(L"MButton", id)) {
            b->SetImage(L"img_button.png", kButtonImageStates);
            b->SetFontWidth(kFontSize);
        }
    }
    // Texts are filled only once every control exists, since ReloadTexts writes to them by id.
    ReloadTexts();
}

void MousePage::Layout(DUI::CRect, float scale) {
    // Design values are scaled and truncated, while kLeft and kTop are added unscaled. The far
    // edges come from v(x + w) rather than v(x) + v(w), so touching controls still share an edge
    // after truncation.
    const auto v = [scale](int n) { return static_cast<int>(static_cast<float>(n) * scale); };
    const auto at = [&](int x, int y, int w, int h) {
        return CRect(kLeft + v(x), kTop + v(y), kLeft + v(x + w), kTop + v(y + h));
    };
    // The height is 70 + 3 × 80 + 10 = 320: the caption band, three rows with 10-pixel gaps, and a
    // bottom margin.
    controls_.Place(kBackground, at(0, 0, kWidth, 70 + 3 * (kRowHeight + 10) + 10));
    controls_.Place(kCaptionBand, at(0, 0, kWidth, 50));
    controls_.Place(kTitle, at(20, 0, 400, 50));
    const unsigned panels[] = {kFirmwarePanel, kReceiverPanel, kResetPanel};
    const unsigned texts[] = {kVersionLine, kReceiverText, kResetText};
    const unsigned statuses[] = {kUpdateStatus, kReceiverStatus, 0};
    const unsigned buttons[] = {kUpgrade, kReceiverCheck, kReset};
    for (int i = 0; i < 3; ++i) {
        // Rows start at y = 70, 150 and 230. The text column is 620 − 220 − 60 = 340 wide, and the
        // button spans x 380 to 600, inside the panel's 10 to 610. Example at scale 1.5: the first
        // panel becomes CRect(195, 185, 1095, 290).
        const int y = 70 + i * (kRowHeight + 10);
        controls_.Place(panels[i], at(10, y, kWidth - 20, kRowHeight));
        const int text_width = kWidth - kButtonWidth - 60;
        if (statuses[i] != 0) {
            // The status goes under its line, so that long lines keep their row.
            controls_.Place(texts[i], at(30, y + 6, text_width, 32));
            controls_.Place(statuses[i], at(30, y + 38, text_width, 26));
        } else {
            // The reset row has no status, so its text is centred in the row instead: 17 + 36 + 17
            // = 70.
            controls_.Place(texts[i], at(30, y + 17, text_width, 36));
        }
        controls_.Place(buttons[i], at(kWidth - kButtonWidth - 20, y + 17, kButtonWidth, 36));
    }
}

void MousePage::ReloadTexts() {
    if (host_ == nullptr) {
        return;
    }
    controls_.SetText(kTitle, host_->GetText(kTextTitle));
    controls_.SetText(kReceiverText, host_->GetText(kTextReceiver));
    controls_.SetText(kResetText, host_->GetText(kTextReset));
    controls_.SetText(kReceiverStatus, host_->GetText(kTextLatestVersion));
    controls_.SetText(kUpgrade, host_->GetText(kTextCheck));
    controls_.SetText(kReceiverCheck, host_->GetText(kTextCheck));
    controls_.SetText(kReset, host_->GetText(kTextReset));
    // Re-showing the stored status makes the version lines follow a language change.
    ShowFirmwareStatus(firmware_);
}

void MousePage::ShowFirmwareStatus(const FirmwareStatus& status) {
    // The status is stored before the host check, so a status given before Build is shown when
    // Build calls ReloadTexts.
    firmware_ = status;
    if (host_ == nullptr) {
        return;
    }
    std::wstring line = FirmwareVersionLine(*host_, status);
    // An empty version line is replaced by the generic current-version text, the same fallback
    // OnUpgrade uses.
    if (line.empty()) {
        line = host_->GetText(kTextCurrentVersion);
    }
    controls_.SetText(kVersionLine, line);
    controls_.SetText(kUpdateStatus, FirmwareStatusLine(*host_, status));
}

long MousePage::OnMessage(unsigned id, unsigned code, unsigned, long) {
    if (code != kControlClicked) {
        // Non-click notifications from the two check buttons are consumed; those from other
        // controls are passed on with 0.
        return id == kUpgrade || id == kReceiverCheck ? 1 : 0;
    }
    switch (id) {
        case kUpgrade:
            OnUpgrade();
            return 1;
        case kReceiverCheck:
            // The receiver button only shows the receiver text in a one-button message box.
            host_->ShowMessageBox(host_->GetText(kTextReceiver), host_->GetText(kTextMessageTitle),
                                  kMessageOneButton);
            return 1;
        default:
            return 0;
    }
}

void MousePage::OnUpgrade() {
    // The button stays usable: with a newer version known it offers it again, otherwise it
    // says which version the mouse runs.
    if (firmware_.state == UpdateState::kNewer) {
        host_->OfferUpdate();
        return;
    }
    std::wstring line = FirmwareVersionLine(*host_, firmware_);
    if (line.empty()) {
        line = host_->GetText(kTextCurrentVersion);
    }
    host_->ShowMessageBox(line, host_->GetText(kTextMessageTitle), kMessageOneButton);
}

}  // namespace pellora
