// The macro page's step list: saving it, the insert menu, moving and deleting steps, and the
// editor of the selected step.

#include <set>

#include "device/commands/button_table.h"
#include "device/worker/task_codes.h"
#include "pages/keys/key_functions.h"
#include "pages/macro/macro_page.h"
#include "pages/macro/macro_steps.h"
#include "pages/macro/macro_texts.h"
#include "pages/macro/raw_capture.h"
#include "pages/macro/record_edit_dlg.h"
#include "pages/page_host.h"
#include "store/device_database.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/widgets/macro_widgets.h"

namespace pellora {

namespace {

namespace text = macro_text;

// The list shows at most this many steps; the insert menu stays closed beyond.
constexpr int kMaxListItems = 200;
// The delay the insert menu puts between a press and its release.
constexpr int kInsertedDelay = 10;
// The character limit of the step editor's key field.
constexpr int kKeyFieldLength = 10;
// The delay field accepts at most this many digits.
constexpr int kDelayDigits = 5;

// A timestamp no item of the list carries (0 and -1 mean "none" to the list).
int FreeTimestamp(const DUI::CRecordList& list, int wanted) {
    std::set<int> used{0, -1};
    for (const DUI::RecordItem* item : list.GetRecordItems()) {
        used.insert(item->timestamp);
    }
    // The wanted value is masked to be non-negative and then stepped up until it is free, so a
    // wrap lands on 0, which is taken, and moves on to 1. For example, wanting 100 while 100 and
    // 101 are used gives 102.
    int t = wanted & 0x7FFFFFFF;
    while (used.count(t) != 0) {
        t = (t + 1) & 0x7FFFFFFF;
    }
    return t;
}

// The key or button name of a step's text ("↓  A" → "A").
std::wstring StepName(const std::wstring& text) {
    // The text is split at the first double space; text without one is returned whole.
    const std::size_t gap = text.find(L"  ");
    return gap == std::wstring::npos ? text : text.substr(gap + 2);
}

}  // namespace

// Rewrites the whole macro from the list's current order, with each step's position being its list
// index, so any move or delete must be followed by this call to reach the store.
void MacroPage::SaveSteps() {
    const int macro = SelectedMacro();
    DUI::CRecordList* list = Steps();
    if (macro <= 0 || list == nullptr) {
        return;
    }
    std::vector<MacroStep> steps;
    int position = 0;
    for (const DUI::RecordItem* item : list->GetRecordItems()) {
        MacroStep step;
        step.macro = macro;
        step.position = position++;
        step.kind = item->kind;
        step.value = item->value;
        step.desc = item->text;
        step.timestamp = item->timestamp;
        steps.push_back(std::move(step));
    }
    // The mouse is only updated when the store accepted the new steps.
    if (host_->Store().ReplaceMacroSteps(macro, steps)) {
        ResendIfBound(macro);
    }
}

void MacroPage::ResendIfBound(int macro) {
    KeyList keys;
    // Only the active profile's buttons are checked, although other profiles of the model share
    // the same library.
    host_->Store().ListKeys(host_->ActiveProfile(), keys);
    std::vector<int> buttons;
    for (const auto& key : keys) {
        if (key->macro_type == kFunctionMacro && key->macro_value == macro) {
            buttons.push_back(key->key_code);
        }
    }
    if (buttons.empty()) {
        return;
    }
    // One bound button needs only its own button table; two or more buttons playing this macro
    // need the full download.
    if (buttons.size() == 1) {
        // The button table goes with the macro of this button.
        host_->SetPendingMacroButton(buttons.front());
        host_->QueueTask(task::kButtons);
    } else {
        // The button table carries one button's macro; the full download sends every one.
        host_->QueueTask(task::kDownloadAll);
    }
    host_->ShowSaveTip();
}

// ---- inserting ----

void MacroPage::ShowInsertMenu() {
    DUI::CRecordList* list = Steps();
    if (list == nullptr || SelectedMacro() <= 0) {
        return;
    }
    // Counts list items including delays; InsertSteps checks again because the menu choice arrives
    // later as a separate message.
    if (list->GetItemCount() >= kMaxListItems) {
        Notice(text::kMacroFull, text::kTooManySteps);
        return;
    }
    ShowMenu(kInsertMenuMessage, {{kInsertLeftClick, text::kLeftClick},
                                  {kInsertMiddleClick, text::kMiddleClick},
                                  {kInsertRightClick, text::kRightClick},
                                  {kInsertKey, text::kInsertKey},
                                  {kInsertDelay, text::kInsertDelay}});
}

void MacroPage::InsertSteps(int command) {
    DUI::CRecordList* list = Steps();
    if (list == nullptr || SelectedMacro() <= 0) {
        return;
    }
    const bool click = command == kInsertLeftClick || command == kInsertMiddleClick ||
                       command == kInsertRightClick;
    if (!click && command != kInsertKey && command != kInsertDelay) {
        return;
    }
    // The mouse takes at most 101 events for a macro.
    const int events = command == kInsertDelay ? 0 : 2;
    if (list->GetItemCount() >= kMaxListItems || list->GetEventCount() + events > kMaxMacroEvents) {
        Notice(text::kMacroFull, text::kTooManySteps);
        return;
    }
    struct NewItem {
        std::wstring text;
        int kind;
        int value;
        bool shared;  // the press/release timestamp
    };
    std::vector<NewItem> items;
    // The pause is not shared, so each copy gets its own free timestamp.
    const NewItem pause{DelayText(kInsertedDelay), kMacroStepDelay, kInsertedDelay, false};
    if (click) {
        const int code = command == kInsertLeftClick     ? kButtonLeft
                         : command == kInsertMiddleClick ? kButtonMiddle
                                                         : kButtonRight;
        const std::wstring name = MouseButtonName(code);
        // A click is down, a 10 ms pause, then up, and down and up share one timestamp so deleting
        // and editing treat them as one action.
        items = {{StepText(kMacroStepButtonDown, name), kMacroStepButtonDown, code, true},
                 pause,
                 {StepText(kMacroStepButtonUp, name), kMacroStepButtonUp, code, true}};
    } else if (command == kInsertKey) {
        // The dialog listens on its own: the step editor's key field stops first.
        HideStepEditor();
        CapturedEvent chosen;
        if (!AskKey(chosen) || chosen.code == 0 || chosen.name.empty()) {
            return;
        }
        // A mouse button caught by the dialog is a button step, never a key without a usage.
        const int press =
            chosen.kind == CapturedEvent::kMouse ? kMacroStepButtonDown : kMacroStepKeyDown;
        // Unlike a click, a key insert ends with a second pause.
        items = {{StepText(press, chosen.name), press, chosen.code, true},
                 pause,
                 {StepText(press + 1, chosen.name), press + 1, chosen.code, true},
                 pause};
    } else {
        items = {pause};
    }
    // After the first delay at or after the selection; at the end without one.
    const int delay = list->GetSelectEvent();
    // An index of -1 appends, and each inserted item moves the insertion point just past itself so
    // the new items keep their order.
    int at = delay >= 0 ? delay + 1 : -1;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        host_->Clock().now().time_since_epoch());
    // Chosen before any item is inserted. If the clock gives 5000 and it is free, press and
    // release both carry 5000. The first pause then asks for 5001 and gets it, and a key insert's
    // second pause finds 5001 taken and gets 5002.
    const int shared = FreeTimestamp(*list, static_cast<int>(now.count() & 0xFFFFFFFF));
    for (const NewItem& item : items) {
        const int timestamp = item.shared ? shared : FreeTimestamp(*list, shared + 1);
        const int index =
            list->InsertString(at, item.text.c_str(), item.kind, item.value, timestamp);
        at = at >= 0 ? index + 1 : -1;
    }
    SaveSteps();
}

bool MacroPage::AskKey(CapturedEvent& chosen) {
    // A set asker replaces the dialog.
    if (ask_key_) {
        return ask_key_(chosen);
    }
    RecordEditDlg dialog([this](int id) { return host_->GetText(id); });
    if (!dialog.CreateDialogWindow(Window()) || !dialog.Run()) {
        return false;
    }
    chosen = dialog.Chosen();
    // A code of 0 counts as no choice.
    return chosen.code != 0;
}

// ---- moving and deleting ----

void MacroPage::ShowStepMenu() {
    DUI::CRecordList* list = Steps();
    // The step menu only opens over a selected step.
    if (list == nullptr || list->GetCurSel() < 0) {
        return;
    }
    ShowMenu(kStepMenuMessage, {{kMoveTop, text::kMoveTop},
                                {kMoveUpOne, text::kMoveUp},
                                {kMoveDownOne, text::kMoveDown},
                                {kMoveBottom, text::kMoveBottom}});
}

void MacroPage::MoveStep(int command) {
    DUI::CRecordList* list = Steps();
    if (list == nullptr) {
        return;
    }
    const int selected = list->GetCurSel();
    const int last = list->GetItemCount() - 1;
    if (selected < 0 || selected > last) {
        return;
    }
    // Hidden before moving because editor_item_ is an index that would point at another step once
    // the order changes.
    HideStepEditor();
    switch (command) {
        case kMoveTop:
            if (selected < 1) {
                return;
            }
            list->MoveTop(selected);
            break;
        case kMoveUpOne:
            if (selected < 1) {
                return;
            }
            list->SwapItem(selected, selected - 1);
            // The selection follows the moved step, so choosing Move up again keeps moving the
            // same step.
            list->SetCurSel(selected - 1);
            break;
        case kMoveDownOne:
            if (selected >= last) {
                return;
            }
            list->SwapItem(selected, selected + 1);
            list->SetCurSel(selected + 1);
            break;
        case kMoveBottom:
            if (selected >= last) {
                return;
            }
            list->MoveBottom(selected);
            break;
        default:
            return;
    }
    SaveSteps();
}

void MacroPage::DeleteStep() {
    DUI::CRecordList* list = Steps();
    if (list == nullptr || SelectedMacro() <= 0) {
        return;
    }
    const int selected = list->GetCurSel();
    if (selected < 0 || selected >= list->GetItemCount()) {
        return;
    }
    HideStepEditor();
    DUI::CString item_text;
    int kind = 0;
    int value = 0;
    int timestamp = 0;
    list->GetRecordInfo(selected, item_text, kind, value, timestamp);
    // Deleting by timestamp removes both halves of a press and release pair. A delay has its own
    // timestamp and is removed by its index.
    if (IsPressKind(kind) || IsReleaseKind(kind)) {
        // A press goes with its release: the mouse would otherwise keep the key held down.
        list->DeleteTimeStamp(timestamp);
    } else {
        list->DeleteItem(selected);
    }
    SaveSteps();
}

void MacroPage::ClearSteps() {
    DUI::CRecordList* list = Steps();
    if (list == nullptr || SelectedMacro() <= 0) {
        return;
    }
    HideStepEditor();
    // The empty list is then saved, so the macro is left with no steps in the store.
    list->DeleteAllItems();
    SaveSteps();
}

// ---- the step editor ----

void MacroPage::HideStepEditor() {
    // Only the key field's capture is stopped; a running recording keeps its capture.
    if (CapturingKey()) {
        StopCapture();
    }
    for (unsigned id : {kEditorKind, kEditorValue, kEditorButton}) {
        controls_.Show(id, false);
    }
    editor_item_ = -1;
    if (DUI::CRecordList* list = Steps()) {
        // -1 clears the highlight that OpenStepEditor set on the edited pair.
        list->SetTimeStampSelect(-1);
    }
}

int MacroPage::EditorKind() const {
    auto* kind = controls_.As<DUI::MComboBox>(kEditorKind);
    // Returns the selected item's data, which OpenStepEditor sets to one of EditorKind, or 0 when
    // the combo or a selection is absent.
    return kind != nullptr && kind->GetCurSel() >= 0 ? static_cast<int>(kind->GetCurData()) : 0;
}

void MacroPage::OpenStepEditor() {
    DUI::CRecordList* list = Steps();
    auto* kind = controls_.As<DUI::MComboBox>(kEditorKind);
    auto* field = controls_.As<DUI::MEdit>(kEditorValue);
    auto* button = controls_.As<DUI::MComboBox>(kEditorButton);
    if (list == nullptr || kind == nullptr || field == nullptr || button == nullptr) {
        return;
    }
    // Resets the editor and stops any key capture first, so an open that fails further down leaves
    // the editor hidden with editor_item_ at -1.
    HideStepEditor();
    const int selected = list->GetCurSel();
    if (selected < 0 || selected >= list->GetItemCount()) {
        return;
    }
    DUI::CString item_text;
    int step_kind = 0;
    int value = 0;
    int timestamp = 0;
    list->GetRecordInfo(selected, item_text, step_kind, value, timestamp);
    // The selector names the step's kind only: a step keeps its kind, only its value changes.
    int editor = 0;
    int label = 0;
    if (step_kind == kMacroStepDelay) {
        editor = kEditDelay;
        label = text::kDelay;
    } else if (step_kind == kMacroStepKeyDown || step_kind == kMacroStepKeyUp) {
        editor = kEditKey;
        label = text::kKey;
    } else if (step_kind == kMacroStepButtonDown || step_kind == kMacroStepButtonUp) {
        editor = kEditMouse;
        label = text::kMouse;
    } else {
        return;
    }
    kind->DelAllItems();
    kind->AddItem(host_->GetText(label).c_str(), editor);
    kind->SetCurSel(0);
    editor_item_ = selected;
    // A press and release pair is highlighted through their shared timestamp; a delay is not
    // highlighted.
    list->SetTimeStampSelect(editor == kEditDelay ? -1 : timestamp);
    // While this is set, the change notices caused by filling the fields return early in
    // OnEditorValueFocus and are not taken as the user's edit.
    writing_fields_ = true;
    if (editor == kEditMouse) {
        button->SelectData(value);
    } else if (editor == kEditDelay) {
        field->SetNumberOnly(1);
        field->SetLimitText(kDelayDigits);
        field->SetEditText(std::to_wstring(value).c_str());
    } else {
        field->SetNumberOnly(0);
        field->SetLimitText(kKeyFieldLength);
        field->SetEditText(StepName(item_text).c_str());
    }
    writing_fields_ = false;
    controls_.Show(kEditorKind, true);
    // A mouse step is edited through the button combo, while a key or delay step uses the text
    // field.
    controls_.Show(kEditorValue, editor != kEditMouse);
    controls_.Show(kEditorButton, editor == kEditMouse);
}

void MacroPage::OnEditorKind() {
    // One entry: choosing it again shows the same editor.
}

void MacroPage::OnEditorValueFocus(bool focused) {
    DUI::CRecordList* list = Steps();
    auto* field = controls_.As<DUI::MEdit>(kEditorValue);
    // editor_item_ below 0 means the editor is closed.
    if (list == nullptr || field == nullptr || editor_item_ < 0 || writing_fields_) {
        return;
    }
    DUI::CString item_text;
    int kind = 0;
    int value = 0;
    int timestamp = 0;
    list->GetRecordInfo(editor_item_, item_text, kind, value, timestamp);
    if (EditorKind() == kEditKey) {
        if (focused) {
            // Gaining focus empties the field and starts listening; OnCapturedKey fills
            // captured_code_ and captured_name_ with the key that is caught.
            captured_code_ = 0;
            captured_name_.clear();
            writing_fields_ = true;
            field->SetEditText(L"");
            writing_fields_ = false;
            StartCapture(kCaptureKey);
            return;
        }
        StopCapture();
        // When no key was caught, the step's old name is put back and the step stays unchanged.
        if (captured_code_ == 0) {
            writing_fields_ = true;
            field->SetEditText(StepName(item_text).c_str());
            writing_fields_ = false;
            return;
        }
        // Both halves of the action change together: they share the timestamp.
        list->SetRecordInfo(timestamp, kMacroStepKeyDown,
                            StepText(kMacroStepKeyDown, captured_name_).c_str(), captured_code_);
        list->SetRecordInfo(timestamp, kMacroStepKeyUp,
                            StepText(kMacroStepKeyUp, captured_name_).c_str(), captured_code_);
        SaveSteps();
        return;
    }
    // A delay is only committed when the field loses focus, and only if the edited item is still a
    // delay.
    if (EditorKind() != kEditDelay || focused || kind != kMacroStepDelay) {
        return;
    }
    // The typed number is clamped and written back, so the field always shows the value that gets
    // stored.
    const int ms = ClampTypedDelay(FieldNumber(field->GetEditText()));
    writing_fields_ = true;
    field->SetEditText(std::to_wstring(ms).c_str());
    writing_fields_ = false;
    // This update addresses the item by its index, while the key and button updates address both
    // halves by timestamp and kind.
    list->SetRecordInfo(editor_item_, DelayText(ms).c_str(), kMacroStepDelay, ms, timestamp);
    SaveSteps();
}

void MacroPage::OnCapturedKey(const CapturedEvent& event) {
    // Only named keyboard presses are taken, so mouse clicks made while the field listens do not
    // become the key.
    if (event.kind != CapturedEvent::kKeyboard || !event.press || event.name.empty()) {
        return;
    }
    captured_code_ = event.code;
    captured_name_ = event.name;
    if (auto* field = controls_.As<DUI::MEdit>(kEditorValue)) {
        writing_fields_ = true;
        field->SetEditText(event.name.c_str());
        writing_fields_ = false;
    }
}

void MacroPage::OnEditorButton() {
    DUI::CRecordList* list = Steps();
    auto* button = controls_.As<DUI::MComboBox>(kEditorButton);
    if (list == nullptr || button == nullptr || editor_item_ < 0 || EditorKind() != kEditMouse ||
        button->GetCurSel() < 0) {
        return;
    }
    // The edited item's timestamp is used to rewrite both the button-down and button-up halves
    // together.
    const int timestamp = list->GetRecrodTimeStamp(editor_item_);
    const int code = static_cast<int>(button->GetCurData());
    const std::wstring name = MouseButtonName(code);
    list->SetRecordInfo(timestamp, kMacroStepButtonDown,
                        StepText(kMacroStepButtonDown, name).c_str(), code);
    list->SetRecordInfo(timestamp, kMacroStepButtonUp, StepText(kMacroStepButtonUp, name).c_str(),
                        code);
    SaveSteps();
}

}  // namespace pellora
