/*
 * Builds and runs the system settings view: language choice, starting with the system, what
 * closing the window does, the firmware version with an update check, and the links. Build makes
 * the controls through PageControls, then fills them with ReloadTexts and ShowStoredChoices.
 * Layout places them, and OnMessage turns clicks into writes of the language, autorun and app
 * settings. The last firmware status is kept in firmware_ so a language change can render it
 * again. FirmwareVersionLine and FirmwareStatusLine compose the two firmware texts from the host's
 * language texts.
 */
#include "pages/system_page.h"

#include "files/language.h"
#include "pages/page_host.h"
#include "platform/autorun.h"
#include "platform/settings_file.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/static_controls.h"
#include "tessel/core/manager.h"
#include "tessel/platform/messages.h"

namespace pellora {

namespace {

using DUI::CRect;

constexpr DUI::DWORD kTextColour = 0xFFFFFFFF;
constexpr DUI::DWORD kLatestColour = 0xFF00C800;
constexpr DUI::DWORD kSeparatorColour = 0xE6E6E6;
constexpr DUI::DWORD kLinkColour = 0xFFB4B4B4;
constexpr DUI::DWORD kLinkHoverColour = 0xFFFFFFFF;
constexpr DUI::DWORD kLinkDisabledColour = 0xFF606060;
constexpr int kFontSize = 16;
constexpr int kListFontSize = 14;
constexpr int kLinkFontSize = 20;
// The check and radio pictures hold eight states side by side, twice the count of the button
// pictures.
constexpr int kCheckStates = 8;
// Border width handed to the frame show mode, so the background picture is drawn as a stretched
// frame.
constexpr int kBackgroundBorder = 30;
// Both exit radios share this group name, so checking one unchecks the other.
constexpr const wchar_t* kExitGroup = L"IDC_SET_STC_EXITMODE";
constexpr const wchar_t* kInterfaceFont = L"Open Sans Semibold";

// "exit_mode" 1: the close button hides the window.
constexpr int kExitModeTray = 1;

enum Text : int {
    kTextCopyright = 2,
    kTextWebsite = 3,
    kTextCurrentVersion = 551,
    kTextLatestVersion = 580,
    kTextNewFirmware = 582,
    kTextLanguage = 600,
    kTextStartup = 603,
    kTextAutorun = 604,
    kTextAutorunMinimised = 605,
    kTextExitLabel = 607,
    kTextExitToTray = 608,
    kTextExitProgram = 609,
    kTextReset = 611,
    kTextCheckUpdates = 612,
    kTextFeedback = 615,
    kTextQa = 616,
};

// The languages the list offers, in its order, each named in itself.
struct LanguageEntry {
    const wchar_t* name;
    int id;
};
// Only entries whose language is installed reach the list, and each item's data is the language
// id. ShowStoredChoices and OnLanguage select and read by that id, not by position.
constexpr LanguageEntry kLanguages[] = {
    {L"简体中文", 2052},       {L"English", 1033}, {L"繁体中文", 1028},
    {L"日本語にほんご", 1041}, {L"한국어", 1042},  {L"Українська Мова", 1058},
};

}  // namespace

// With no local version known, the line is empty rather than showing a label with no number.
std::wstring FirmwareVersionLine(const PageHost& host, const FirmwareStatus& status) {
    if (status.local.empty()) {
        return L"";
    }
    return host.GetText(kTextCurrentVersion) + L": " + DisplayVersion(status.local);
}

std::wstring FirmwareStatusLine(const PageHost& host, const FirmwareStatus& status) {
    switch (status.state) {
        case UpdateState::kNewer:
            // Only the newer state shows a version, the remote one.
            return host.GetText(kTextNewFirmware) + L": " + DisplayVersion(status.remote);
        case UpdateState::kCurrent:
            return host.GetText(kTextLatestVersion);
        case UpdateState::kUnknown:
            break;
    }
    // Nothing was asked (no update service configured, no device): claim nothing.
    return L"";
}

// One inclusive range from kBackground to kQa, so the router sends this page every identifier in
// that span.
SystemPage::SystemPage(std::string name, unsigned container_id)
    : Page(std::move(name), container_id, {{kBackground, kQa}}) {}

void SystemPage::Build(PageHost& host, DUI::MControl& container) {
    // host_ must be set before ReloadTexts at the end, which does nothing while host_ is null.
    host_ = &host;
    controls_.Attach(container);
    // Every Make may return null (container not a panel, unknown class), so each configuration
    // step is guarded. The background is made as an area, drawn beneath the controls and never
    // hit.
    if (auto* bkg = controls_.Make<DUI::MPicture>(L"MPicture", kBackground, true)) {
        bkg->SetImage(L"img_area_bkg.png", 1);
        bkg->SetShowMode(DUI::SHOW_MODE_FRAME, kBackgroundBorder);
    }
    if (auto* back = controls_.Make<DUI::CImageButton>(L"CImageButton", kReturn)) {
        back->SetImage(L"img_return.png", kButtonImageStates);
    }
    const auto text = [&](unsigned id, DUI::DWORD colour) {
        if (auto* t = controls_.Make<DUI::MText>(L"MText", id)) {
            t->SetFontWidth(kFontSize);
            t->SetTextColor(colour);
            t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
        }
    };
    text(kVersionLine, kTextColour);
    text(kUpdateStatus, kLatestColour);
    for (unsigned id : {kCheckUpdates, kReset}) {
        if (auto* b = controls_.Make<DUI::MButton>(L"MButton", id)) {
            b->SetImage(L"img_button.png", kButtonImageStates);
            b->SetFontWidth(kFontSize);
        }
    }
    text(kLanguageLabel, kTextColour);
    if (auto* list = controls_.Make<DUI::MComboBox>(L"MComboBox", kLanguageList)) {
        list->SetBackImage(L"img_combobox.png", kButtonImageStates);
        list->SetFontWidth(kListFontSize);
        list->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
        for (const LanguageEntry& l : kLanguages) {
            if (IsLanguageInstalled(l.id)) {
                list->AddItem(l.name, l.id);
            }
        }
    }
    text(kStartupLabel, kTextColour);
    for (unsigned id : {kAutorun, kAutorunMinimised}) {
        if (auto* c = controls_.Make<DUI::CCheckButton>(L"CCheckButton", id)) {
            c->SetImage(L"btn_checkbox.png", kCheckStates);
            c->SetTextColor(kTextColour);
            c->SetFontWidth(kFontSize);
        }
    }
    for (unsigned id : {kSeparator1, kSeparator2}) {
        if (auto* line = controls_.Make<DUI::CArea>(L"CArea", id, true)) {
            line->SetTransparent(255, 255, kSeparatorColour);
        }
    }
    text(kExitLabel, kTextColour);
    for (unsigned id : {kExitToTray, kExitProgram}) {
        if (auto* r = controls_.Make<DUI::CRadioButton>(L"CRadioButton", id)) {
            r->SetImage(L"btn_radiobox.png", kCheckStates);
            r->SetGroupName(kExitGroup);
            r->SetTextColor(kTextColour);
            r->SetFontWidth(kFontSize);
        }
    }
    if (auto* t = controls_.Make<DUI::MText>(L"MText", kCopyright)) {
        t->SetFontWidth(kFontSize);
        t->SetTextColor(kLinkColour);
        t->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    for (unsigned id : {kWebsite, kFeedback, kQa}) {
        if (auto* link = controls_.Make<DUI::CTextButton>(L"CTextButton", id)) {
            link->SetFontWidth(kLinkFontSize);
            link->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
            link->SetTextButtonColor(DUI::Color(kLinkColour), DUI::Color(kLinkHoverColour),
                                     DUI::Color(kLinkHoverColour), DUI::Color(kLinkDisabledColour));
        }
    }
    // Texts first, then the stored choices: the controls must exist and carry their labels before
    // their states are set.
    ReloadTexts();
    ShowStoredChoices();
}

// Scale is ignored; every offset is a fixed pixel distance from the area's edges.
void SystemPage::Layout(DUI::CRect area, float) {
    const int l = area.left;
    const int t = area.top;
    const int r = area.right;
    const int b = area.bottom;
    const int label = l + 120;
    // The label column fits the longest label ("When the window is closed") at the page's font.
    const int field = l + 380;
    // Returns a top and bottom pair relative to the area's top; row(40, 36) gives (t + 40, t +
    // 76).
    const auto row = [&](int y, int height) { return std::make_pair(t + y, t + y + height); };
    controls_.Place(kBackground, CRect(l + 20, t + 10, r - 20, b - 10));
    controls_.Place(kReturn, CRect(l + 50, t + 30, l + 80, t + 60));
    const auto [lt, lb] = row(40, 36);
    controls_.Place(kLanguageLabel, CRect(label, lt, field - 20, lb));
    controls_.Place(kLanguageList, CRect(field, lt, field + 220, lb));
    controls_.Place(kSeparator1, CRect(label, t + 100, r - 120, t + 101));
    controls_.Place(kStartupLabel, CRect(label, t + 120, field - 20, t + 156));
    controls_.Place(kAutorun, CRect(field, t + 120, r - 120, t + 156));
    controls_.Place(kAutorunMinimised, CRect(field, t + 165, r - 120, t + 201));
    controls_.Place(kSeparator2, CRect(label, t + 225, r - 120, t + 226));
    controls_.Place(kExitLabel, CRect(label, t + 245, field - 20, t + 281));
    controls_.Place(kExitToTray, CRect(field, t + 245, r - 120, t + 281));
    controls_.Place(kExitProgram, CRect(field, t + 290, r - 120, t + 326));
    controls_.Place(kVersionLine, CRect(label, t + 370, field + 200, t + 406));
    // Its right edge stops 20 pixels short of the check-updates button at r - 520.
    controls_.Place(kUpdateStatus, CRect(field + 210, t + 370, r - 540, t + 406));
    controls_.Place(kCheckUpdates, CRect(r - 520, t + 370, r - 320, t + 406));
    controls_.Place(kReset, CRect(r - 300, t + 370, r - 120, t + 406));
    const int links_top = b - 130;
    // The three links are 260 wide and centred on mid. For l = 0 and r = 1000, mid = 500 and they
    // span 110–370, 370–630 and 630–890.
    const int mid = (l + r) / 2;
    controls_.Place(kWebsite, CRect(mid - 390, links_top, mid - 130, links_top + 36));
    controls_.Place(kFeedback, CRect(mid - 130, links_top, mid + 130, links_top + 36));
    controls_.Place(kQa, CRect(mid + 130, links_top, mid + 390, links_top + 36));
    controls_.Place(kCopyright, CRect(label, b - 80, r - 120, b - 44));
}

// Before Build there is no host to ask for texts, so nothing is changed.
void SystemPage::ReloadTexts() {
    if (host_ == nullptr) {
        return;
    }
    const struct {
        unsigned id;
        int text;
    } texts[] = {
        {kLanguageLabel, kTextLanguage},
        {kStartupLabel, kTextStartup},
        {kAutorun, kTextAutorun},
        {kAutorunMinimised, kTextAutorunMinimised},
        {kExitLabel, kTextExitLabel},
        {kExitToTray, kTextExitToTray},
        {kExitProgram, kTextExitProgram},
        {kCheckUpdates, kTextCheckUpdates},
        {kReset, kTextReset},
        {kCopyright, kTextCopyright},
        {kWebsite, kTextWebsite},
        {kFeedback, kTextFeedback},
        {kQa, kTextQa},
    };
    // SetText only reaches controls that derive from MControlFont; any other control is skipped
    // silently.
    for (const auto& t : texts) {
        controls_.SetText(t.id, host_->GetText(t.text));
    }
    // Re-renders the stored firmware status so its two lines follow the new language too.
    ShowFirmwareStatus(firmware_);
}

void SystemPage::ShowFirmwareStatus(const FirmwareStatus& status) {
    // The status is kept even before Build; the ReloadTexts call in Build then shows it.
    firmware_ = status;
    if (host_ == nullptr) {
        return;
    }
    controls_.SetText(kVersionLine, FirmwareVersionLine(*host_, status));
    controls_.SetText(kUpdateStatus, FirmwareStatusLine(*host_, status));
}

void SystemPage::ShowStoredChoices() {
    if (auto* list = controls_.As<DUI::MComboBox>(kLanguageList)) {
        // Selects the item whose data is the current language id; an uninstalled current language
        // has no item to select.
        list->SelectData(GetCurrentLanguage());
    }
    const bool autorun = IsAutorunEnabled();
    auto* start = controls_.As<DUI::CCheckButton>(kAutorun);
    auto* minimised = controls_.As<DUI::CCheckButton>(kAutorunMinimised);
    if (start != nullptr && minimised != nullptr) {
        start->SetCheck(autorun ? 1 : 0);
        // The minimised box is enabled while its check is set, then left enabled only when autorun
        // is on. It shows checked only when autorun is on and the stored value is 1.
        minimised->SetEnabled(1);
        minimised->SetCheck(autorun && ReadAppRegInt(L"autorun_minimize") == 1 ? 1 : 0);
        minimised->SetEnabled(autorun ? 1 : 0);
    }
    // Only the value 1 selects the tray radio; any other stored value checks "exit program".
    const bool tray = ReadAppRegInt(L"exit_mode") == kExitModeTray;
    if (auto* r = controls_.As<DUI::CRadioButton>(tray ? kExitToTray : kExitProgram)) {
        r->SetCheck(1);
    }
}

// Handled identifiers return 1 whatever the code, so only clicks act but other notifications are
// still absorbed. Identifiers not listed, among them kReset and the links, return 0 and are not
// handled here.
long SystemPage::OnMessage(unsigned id, unsigned code, unsigned, long) {
    switch (id) {
        case kLanguageList:
            if (code == kControlClicked) {
                OnLanguage();
            }
            return 1;
        case kAutorun:
            if (code == kControlClicked) {
                OnAutorun();
            }
            return 1;
        case kAutorunMinimised:
            if (code == kControlClicked) {
                OnAutorunMinimised();
            }
            return 1;
        case kExitToTray:
        case kExitProgram:
            if (code == kControlClicked) {
                OnExitMode();
            }
            return 1;
        case kCheckUpdates:
            if (code == kControlClicked) {
                host_->CheckForUpdates();
            }
            return 1;
        default:
            return 0;
    }
}

void SystemPage::OnLanguage() {
    auto* list = controls_.As<DUI::MComboBox>(kLanguageList);
    // A negative selection means no item is chosen.
    if (list == nullptr || list->GetCurSel() < 0) {
        return;
    }
    const int language = static_cast<int>(list->GetCurData());
    // Choosing the language already in use changes nothing.
    if (language == GetCurrentLanguage() || !IsLanguageInstalled(language)) {
        return;
    }
    // The order is: switch the language, persist its id, set the interface font, then have the
    // host re-apply every text of the window and its pages.
    SetCurrentLanguage(language);
    WriteLanguageId(language);
    DUI::Manager::SetFontName(kInterfaceFont);
    host_->ReloadTexts();
}

void SystemPage::OnAutorun() {
    auto* start = controls_.As<DUI::CCheckButton>(kAutorun);
    auto* minimised = controls_.As<DUI::CCheckButton>(kAutorunMinimised);
    if (start == nullptr || minimised == nullptr) {
        return;
    }
    // The check state read here is the one after the click.
    if (start->GetCheck() != 0) {
        minimised->SetEnabled(1);
        SetAutorun(true);
    } else {
        // Unticking autorun also unticks and disables the minimised box, matching what
        // ShowStoredChoices shows for autorun off.
        minimised->SetCheck(0);
        minimised->SetEnabled(0);
        // Also clears the start-minimised value.
        SetAutorun(false);
    }
}

void SystemPage::OnAutorunMinimised() {
    if (auto* minimised = controls_.As<DUI::CCheckButton>(kAutorunMinimised)) {
        // Stored as "1" or "0"; ShowStoredChoices reads it back and treats only 1 as checked.
        WriteAppRegString(L"autorun_minimize", minimised->GetCheck() != 0 ? L"1" : L"0");
    }
}

void SystemPage::OnExitMode() {
    // Both radios route here, and the tray radio's state alone decides the value. It writes 1
    // (kExitModeTray) when the tray radio is checked, otherwise 0.
    auto* tray = controls_.As<DUI::CRadioButton>(kExitToTray);
    if (tray != nullptr) {
        WriteAppRegString(L"exit_mode", tray->GetCheck() != 0 ? L"1" : L"0");
    }
}

}  // namespace pellora
