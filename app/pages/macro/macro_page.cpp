/*
 * Builds and lays out the macro page's controls, keeps their texts in the current language, and
 * routes control notifications to the library, settings, step and recording handlers. Build sets
 * host_, container_ and controls_, and the other methods reach each control by id through
 * controls_, skipping ids with no control. ApplyModel supplies the device type used to clamp
 * repeat counts and the buttons used to reset bindings. ReloadFromStore ends any recording before
 * reloading the library. While recording_ is set, only the record button is acted on.
 */
#include "pages/macro/macro_page.h"

#include "device/worker/worker_view.h"
#include "pages/keys/key_page.h"
#include "pages/macro/macro_steps.h"
#include "pages/macro/macro_texts.h"
#include "pages/macro/raw_capture.h"
#include "pages/page_host.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/controls/popup.h"
#include "tessel/controls/static_controls.h"
#include "tessel/core/paint_manager.h"
#include "tessel/platform/window.h"
#include "tessel/widgets/macro_widgets.h"

namespace pellora {

namespace {

using DUI::CRect;
namespace text = macro_text;

// Text colour shared by labels, buttons, radios, lists and fields.
constexpr DUI::DWORD kLabelColour = 0xFFFFFFFF;
constexpr DUI::DWORD kNoticeColour = 0xFFB8D3EF;
constexpr int kTitleFontSize = 18;
constexpr int kFontSize = 14;
constexpr int kNoticeFontSize = 12;
// Number of states in the radio button image.
constexpr int kCheckStates = 8;
// Border given to the panel pictures drawn in frame mode.
constexpr int kPanelBorder = 10;
// Row heights at scale 1. PlaceControls multiplies them by the scale, so 36 at scale 1.5 gives 54.
constexpr int kListRowHeight = 36;
constexpr int kStepRowHeight = 32;
// The step rows are drawn for a wider list; this fits their text into the column.
constexpr float kStepRowScale = 0.75f;
// The delay field and the step value field take up to 5 digits, and the play count takes up to 3.
constexpr int kDelayDigits = 5;
constexpr int kPlayTimesDigits = 3;
constexpr int kMenuWidth = 160;

// Two group names split the six radios into a delay group and a repeat group, so checking one
// clears only its own siblings.
constexpr const wchar_t* kDelayGroup = L"IDC_MACRO_STC_DELAYSET";
constexpr const wchar_t* kRepeatGroup = L"IDC_MACRO_RADIO_LOOP1";

// Notification codes of the page's controls besides the click.
constexpr unsigned kRightClicked = 5;
constexpr unsigned kMoreClicked = 9;
constexpr unsigned kTextChanged = 26;
constexpr unsigned kEditClosed = 29;
constexpr unsigned kEditOpened = 30;

}  // namespace

// keys_ may be null, and every use of it is checked.
MacroPage::MacroPage(std::string name, unsigned container_id, KeyPage* keys)
    : Page(std::move(name), container_id, {{kMacroList, kMoveDown}}), keys_(keys) {}

MacroPage::~MacroPage() = default;

// Returns null before Build, or when the control was not made. Callers check the result.
DUI::MacroList* MacroPage::Library() const {
    return controls_.As<DUI::MacroList>(kMacroList);
}

DUI::CRecordList* MacroPage::Steps() const {
    return controls_.As<DUI::CRecordList>(kStepList);
}

// Owner window for popups. It is null when there is no container or its manager has no window.
DUI::HWND MacroPage::Window() const {
    DUI::PaintManager* manager = container_ != nullptr ? container_->GetManager() : nullptr;
    return manager != nullptr ? manager->GetPaintWnd() : nullptr;
}

// Opens a popup menu at the cursor, with one entry per MenuEntry in the current language. Without
// an owner window nothing is shown.
void MacroPage::ShowMenu(unsigned message, const std::vector<MenuEntry>& entries) {
    DUI::HWND owner = Window();
    if (owner == nullptr) {
        return;
    }
    DUI::POINT at{};
    DUI::GetCursorPos(&at);
    // The menu deletes itself when its window closes.
    auto* menu = new DUI::MenuWnd(container_);
    for (const MenuEntry& entry : entries) {
        menu->AddMenu(host_->GetText(entry.text), static_cast<unsigned>(entry.command), L"", 0, 0);
    }
    if (!menu->Create(owner, DUI::CPoint(at.x, at.y), message, kMenuWidth)) {
        // A menu whose creation failed has no window to close, so it is deleted here.
        delete menu;
    }
}

// Shows a one-button message box, looking up both strings in the current language.
void MacroPage::Notice(int message, int title) {
    host_->ShowMessageBox(host_->GetText(message), host_->GetText(title), kMessageOneButton);
}

// ---- building ----

void MacroPage::Build(PageHost& host, DUI::MControl& container) {
    // Stored first, because the helpers and ReloadTexts below read host_ and controls_.
    host_ = &host;
    container_ = &container;
    controls_.Attach(container);
    // Helpers that make each kind of control with the page's shared look. When Make returns null,
    // the styling is skipped.
    const auto picture = [&](unsigned id, const wchar_t* image) {
        if (auto* p = controls_.Make<DUI::MPicture>(L"MPicture", id, true)) {
            p->SetImage(image, 1);
            p->SetShowMode(DUI::SHOW_MODE_FRAME, kPanelBorder);
        }
    };
    const auto label = [&](unsigned id, int size) {
        if (auto* t = controls_.Make<DUI::MText>(L"MText", id)) {
            t->SetTextColor(kLabelColour);
            t->SetFontWidth(size);
            t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
        }
    };
    const auto button = [&](unsigned id) {
        if (auto* b = controls_.Make<DUI::MButton>(L"MButton", id)) {
            b->SetImage(L"img_button.png", kButtonImageStates);
            b->SetFontWidth(kFontSize);
            b->SetTextColor(kLabelColour);
        }
    };
    const auto radio = [&](unsigned id, const wchar_t* group) {
        if (auto* r = controls_.Make<DUI::CRadioButton>(L"CRadioButton", id)) {
            r->SetImage(L"btn_radiobox.png", kCheckStates);
            r->SetGroupName(group);
            r->SetTextColor(kLabelColour);
            r->SetFontWidth(kFontSize);
        }
    };
    const auto number = [&](unsigned id, const wchar_t* initial, int digits) {
        if (auto* e = controls_.Make<DUI::MEdit>(L"MEdit", id)) {
            e->SetImage(L"img_edit.png", kButtonImageStates);
            e->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
            e->SetFontWidth(kFontSize);
            e->SetTextColor(kLabelColour);
            e->SetNumberOnly(1);
            e->SetLimitText(digits);
            e->SetEditText(initial);
        }
    };

    // The library.
    picture(kLibraryBackground, L"img_area_bkg.png");
    picture(kLibraryBand, L"img_area_caption.png");
    label(kLibraryTitle, kTitleFontSize);
    if (auto* list = controls_.Make<DUI::MacroList>(L"MacroList", kMacroList)) {
        list->SetImage(L"img_list_bkg.png", 2);
        list->SetMoreImage(L"icon/icon_more.png");
        list->SetEditImage(L"img_edit.png");
        list->SetFontWidth(kFontSize);
        list->SetTextColor(kLabelColour);
        list->EnableShowEdit(true);
    }
    button(kNewMacro);
    button(kDeleteMacro);
    label(kDelayTitle, kFontSize);
    for (unsigned id : {kNoDelays, kRealDelays, kFixedDelay}) {
        radio(id, kDelayGroup);
    }
    // The starting values 10 and 1 match the defaults that SaveMacroSettings uses for empty
    // fields.
    number(kDelayTime, L"10", kDelayDigits);
    label(kRepeatTitle, kFontSize);
    for (unsigned id : {kRepeatHeld, kRepeatToggle, kRepeatCount}) {
        radio(id, kRepeatGroup);
    }
    number(kPlayTimes, L"1", kPlayTimesDigits);

    // The steps.
    picture(kStepsBackground, L"img_area_bkg.png");
    picture(kStepsBand, L"img_area_caption.png");
    label(kStepsTitle, kTitleFontSize);
    button(kRecord);
    if (auto* steps = controls_.Make<DUI::CRecordList>(L"CRecordList", kStepList)) {
        steps->SetImage(L"img_record_bkg.png", 3);
        steps->SetItemImage(L"icon/icon_record_kind.png", 8);
        steps->SetMoreImage(L"icon/icon_more.png");
        steps->SetFontWidth(kFontSize);
        steps->SetTextColor(kLabelColour);
    }
    for (unsigned id : {kInsert, kDeleteStep, kClearSteps, kMoveUp, kMoveDown}) {
        button(id);
    }
    for (unsigned id : {kEditorKind, kEditorButton}) {
        if (auto* combo = controls_.Make<DUI::MComboBox>(L"MComboBox", id)) {
            combo->SetBackImage(L"img_combobox.png", kButtonImageStates);
            combo->SetFontWidth(kFontSize);
            combo->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
        }
    }
    // Button names are filled in once here. The kind list depends on the language and is filled in
    // ReloadTexts.
    if (auto* combo = controls_.As<DUI::MComboBox>(kEditorButton)) {
        for (int code : {kButtonLeft, kButtonMiddle, kButtonRight, kButtonForward, kButtonBack,
                         kButtonScrollUp, kButtonScrollDown}) {
            combo->AddItem(MouseButtonName(code).c_str(), code);
        }
    }
    // The step editor's value field starts empty and takes delay-sized numbers.
    number(kEditorValue, L"", kDelayDigits);
    if (auto* notice = controls_.Make<DUI::MText>(L"MText", kCaptureNotice)) {
        notice->SetTextColor(kNoticeColour);
        notice->SetFontWidth(kNoticeFontSize);
        notice->SetAlignment(DUI::DT_LEFT, DUI::DT_TOP);
        notice->EnableMultiLine(1);
    }

    // As a new page starts: real delays, a repeat count of 1.
    if (auto* r = controls_.As<DUI::CRadioButton>(kRealDelays)) {
        r->SetCheck(1);
    }
    if (auto* r = controls_.As<DUI::CRadioButton>(kRepeatCount)) {
        r->SetCheck(1);
    }
    // Texts are set once every control exists. The step editor and the capture notice then start
    // hidden.
    ReloadTexts();
    HideStepEditor();
    controls_.Show(kCaptureNotice, false);
}

// Reapplies every label in the current language, refills the editor's kind list while keeping its
// choice, and renames macros in both lists.
void MacroPage::ReloadTexts() {
    if (host_ == nullptr) {
        return;
    }
    const struct {
        unsigned id;
        int text;
    } texts[] = {
        {kLibraryTitle, text::kLibrary},    {kNewMacro, text::kNew},
        {kDeleteMacro, text::kDelete},      {kDelayTitle, text::kDelaySettings},
        {kNoDelays, text::kNoDelays},       {kRealDelays, text::kRealDelays},
        {kFixedDelay, text::kFixedDelay},   {kRepeatTitle, text::kRepeatSettings},
        {kRepeatHeld, text::kRepeatHeld},   {kRepeatToggle, text::kRepeatToggle},
        {kRepeatCount, text::kRepeatCount}, {kStepsTitle, text::kSteps},
        {kInsert, text::kInsert},           {kDeleteStep, text::kRemoveStep},
        {kClearSteps, text::kClear},        {kMoveUp, text::kMoveUp},
        {kMoveDown, text::kMoveDown},       {kCaptureNotice, text::kWindowOnlyCapture},
    };
    for (const auto& t : texts) {
        controls_.SetText(t.id, host_->GetText(t.text));
    }
    if (auto* kind = controls_.As<DUI::MComboBox>(kEditorKind)) {
        // Refilling clears the selection, so the chosen kind's data is kept, or 0 when none was
        // chosen, and selected again afterwards.
        const int shown = kind->GetCurSel() >= 0 ? static_cast<int>(kind->GetCurData()) : 0;
        kind->DelAllItems();
        kind->AddItem(host_->GetText(text::kDelay).c_str(), kEditDelay);
        kind->AddItem(host_->GetText(text::kKey).c_str(), kEditKey);
        kind->AddItem(host_->GetText(text::kMouse).c_str(), kEditMouse);
        if (shown != 0) {
            kind->SelectData(shown);
        }
    }
    if (auto* field = controls_.As<DUI::MEdit>(kEditorValue)) {
        field->SetTipInfo(host_->GetText(text::kPressKey).c_str());
    }
    ShowRecordButton();
    // The library's names follow the language ("Custom 1" is shown in the user's words), in
    // the list and in the key page's selector (whose choice stays as it is).
    MacroList macros;
    if (host_->Store().IsOpened()) {
        host_->Store().ListMacros(macros);
    }
    DUI::MacroList* list = Library();
    DUI::MComboBox* selector = keys_ != nullptr ? keys_->MacroSelector() : nullptr;
    for (const auto& m : macros) {
        const std::wstring shown = DisplayName(m->name);
        // Rows are found by macro id, so order and selection stay unchanged. A macro with no row
        // is skipped.
        if (const int index = list != nullptr ? list->FindItemData(m->id) : -1; index >= 0) {
            list->ModifyItemString(index, shown.c_str());
        }
        if (const int index = selector != nullptr ? selector->FindData(m->id) : -1; index >= 0) {
            selector->SetItemText(index, shown.c_str());
        }
    }
}

void MacroPage::ShowRecordButton() {
    controls_.SetText(kRecord, host_->GetText(recording_ ? text::kStop : text::kRecord));
}

// device_type_ limits the repeat count, and buttons_ gives the factory records used when a deleted
// macro's bindings are reset.
void MacroPage::ApplyModel(const LoadedModel& model) {
    device_type_ = model.device_type;
    buttons_ = model.description.buttons;
}

void MacroPage::ReloadFromStore() {
    // The store may be another model's now: a recording ends first (saved only where it began).
    StopRecording();
    LoadMacroList();
}

// ---- layout ----

void MacroPage::Layout(CRect container, float scale) {
    // Kept so that PlaceControls can place everything again with the same origin and scale.
    area_ = container;
    scale_ = scale;
    PlaceControls();
}

// Coordinates are design units relative to the container's top-left. Place turns them into
// rectangles using origin o and scale s.
void MacroPage::PlaceControls() {
    const DUI::CPoint o(area_.left, area_.top);
    const float s = scale_;
    const struct {
        unsigned id;
        CRect rect;
    } placed[] = {
        // The library column.
        {kLibraryBackground, Place(o, s, 40, 0, 335, 640)},
        {kLibraryBand, Place(o, s, 40, 0, 335, 50)},
        {kLibraryTitle, Place(o, s, 60, 0, 325, 50)},
        {kMacroList, Place(o, s, 50, 60, 325, 290)},
        {kNewMacro, Place(o, s, 55, 300, 185, 332)},
        {kDeleteMacro, Place(o, s, 195, 300, 325, 332)},
        {kDelayTitle, Place(o, s, 60, 345, 325, 373)},
        {kNoDelays, Place(o, s, 60, 377, 325, 403)},
        {kRealDelays, Place(o, s, 60, 405, 325, 431)},
        {kFixedDelay, Place(o, s, 60, 433, 250, 459)},
        {kDelayTime, Place(o, s, 255, 431, 325, 461)},
        {kRepeatTitle, Place(o, s, 60, 478, 325, 506)},
        {kRepeatHeld, Place(o, s, 60, 510, 325, 536)},
        {kRepeatToggle, Place(o, s, 60, 538, 330, 564)},
        {kRepeatCount, Place(o, s, 60, 566, 250, 592)},
        {kPlayTimes, Place(o, s, 255, 564, 325, 594)},
        // The steps column.
        {kStepsBackground, Place(o, s, 345, 0, 640, 640)},
        {kStepsBand, Place(o, s, 345, 0, 640, 50)},
        {kStepsTitle, Place(o, s, 365, 0, 500, 50)},
        {kRecord, Place(o, s, 510, 10, 630, 40)},
        {kStepList, Place(o, s, 355, 60, 630, 440)},
        {kInsert, Place(o, s, 355, 450, 444, 480)},
        {kDeleteStep, Place(o, s, 448, 450, 537, 480)},
        {kClearSteps, Place(o, s, 541, 450, 630, 480)},
        {kMoveUp, Place(o, s, 355, 488, 490, 518)},
        {kMoveDown, Place(o, s, 495, 488, 630, 518)},
        {kEditorKind, Place(o, s, 355, 530, 465, 562)},
        {kEditorValue, Place(o, s, 475, 530, 630, 562)},
        {kEditorButton, Place(o, s, 475, 530, 630, 562)},
        {kCaptureNotice, Place(o, s, 355, 572, 630, 636)},
    };
    for (const auto& p : placed) {
        controls_.Place(p.id, p.rect);
    }
    if (auto* list = Library()) {
        list->SetScaleValue(s);
        list->SetItemHeight(static_cast<int>(kListRowHeight * s));
    }
    if (auto* steps = Steps()) {
        // Step text is drawn smaller than the list's scale: 0.75 at scale 1 and 1.125 at scale
        // 1.5. Row height stays 32 times the scale.
        steps->SetScaleValue(s * kStepRowScale);
        steps->SetItemHeight(static_cast<int>(kStepRowHeight * s));
    }
}

// ---- notifications ----

long MacroPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long) {
    if (host_ == nullptr) {
        return 0;
    }
    // While recording only Stop acts: everything else would change the list being recorded.
    if (recording_) {
        if (id == kRecord && code == kControlClicked) {
            ToggleRecording();
        }
        return 1;
    }
    // These controls act on notifications other than a click. They are handled first and return 1
    // whatever the code.
    switch (id) {
        case kMacroList:
            if (code == kControlClicked) {
                LoadMacro(SelectedMacro());
            } else if (code == kRightClicked || code == kMoreClicked) {
                ShowLibraryMenu();
            } else if (code == kEditClosed) {
                // wParam carries the index of the row whose editor closed.
                FinishRename(static_cast<int>(wParam));
            }
            return 1;
        case kStepList:
            if (code == kControlClicked) {
                OpenStepEditor();
            } else if (code == kRightClicked || code == kMoreClicked) {
                ShowStepMenu();
            }
            return 1;
        case kEditorKind:
            if (code == kControlClicked) {
                OnEditorKind();
            }
            return 1;
        case kEditorButton:
            if (code == kControlClicked) {
                OnEditorButton();
            }
            return 1;
        case kEditorValue:
            if (code == kEditOpened || code == kEditClosed) {
                OnEditorValueFocus(code == kEditOpened);
            }
            return 1;
        case kDelayTime:
        case kPlayTimes:
            // Every text change is handled, not only closing, so the value is clamped and saved
            // while it is typed.
            if (code == kTextChanged || code == kEditClosed) {
                OnNumberField(id);
            }
            return 1;
        default:
            break;
    }
    // The remaining controls react only to clicks, and any other notification returns 0.
    if (code != kControlClicked) {
        return 0;
    }
    switch (id) {
        case kNewMacro:
            NewMacro();
            break;
        case kDeleteMacro:
            DeleteMacro();
            break;
        case kInsert:
            ShowInsertMenu();
            break;
        case kDeleteStep:
            DeleteStep();
            break;
        case kClearSteps:
            ClearSteps();
            break;
        // The buttons reuse MoveStep, which also receives the step menu's commands.
        case kMoveUp:
            MoveStep(kMoveUpOne);
            break;
        case kMoveDown:
            MoveStep(kMoveDownOne);
            break;
        case kRecord:
            ToggleRecording();
            break;
        case kNoDelays:
        case kRealDelays:
        case kFixedDelay:
            OnDelayOption(id);
            break;
        case kRepeatHeld:
        case kRepeatToggle:
        case kRepeatCount:
            OnRepeatOption(id);
            break;
        default:
            // Ids that are not the page's controls are left unhandled.
            return 0;
    }
    return 1;
}

}  // namespace pellora
