// The key page's assignments: every row of the editor, the custom key, rapid fire, and the
// restoring of one button or all of them. Each is stored, shown in the list and sent with the
// button table (task 6); a change that cannot be made stores nothing and says why.

#include <cwchar>

#include "device/worker/key_assignment.h"
#include "device/worker/task_codes.h"
#include "pages/key_names.h"
#include "pages/keys/key_functions.h"
#include "pages/keys/key_page.h"
#include "pages/page_host.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/widgets/mouse_widgets.h"

namespace pellora {

namespace {

// The primary button's key value.
constexpr int kPrimaryKey = 0;
// Only kCancelAnswer from ShowMessageBox counts as declining; any other answer is taken as yes.
constexpr int kNoticeStyle = 0;
constexpr int kQuestionStyle = 4;
constexpr int kCancelAnswer = 2;
// Each rapid-fire number must lie in 1-255.
constexpr int kFireMinimum = 1;
constexpr int kFireMaximum = 255;

enum Text : int {
    kTextRestoreQuestion = 170,
    kTextRestoreTitle = 171,
    kTextPrimaryLocked = 175,
    kTextPrimaryQuestion = 176,
    kTextPrimaryTitle = 177,
    kTextNotice = 576,
    kTextNoKeyCaptured = 731,
    kTextFireRange = 732,
    kTextNoMacro = 733,
};

// Parses a decimal integer from an MEdit's text. valid is false for an empty text, for trailing
// non-digit characters, or when the control is not an MEdit. The long result is narrowed to int.
int ReadNumber(DUI::MControl* control, bool& valid) {
    auto* edit = dynamic_cast<DUI::MEdit*>(control);
    const std::wstring text = edit != nullptr ? edit->GetEditText() : std::wstring();
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    valid = !text.empty() && end != nullptr && *end == L'\0';
    return static_cast<int>(value);
}

}  // namespace

void KeyPage::Notice(int text) {
    host_->ShowMessageBox(host_->GetText(text), host_->GetText(kTextNotice), kNoticeStyle);
}

// Returns true without asking for any button other than the primary one. For the primary button it
// refuses outright while primary_locked_ is set; otherwise it asks and goes ahead unless the
// answer is cancel.
bool KeyPage::ConfirmPrimary() {
    if (list_ == nullptr || list_->GetItemKeyValue(SelectedKey()) != kPrimaryKey) {
        return true;
    }
    if (primary_locked_) {
        host_->ShowMessageBox(host_->GetText(kTextPrimaryLocked), host_->GetText(kTextPrimaryTitle),
                              kNoticeStyle);
        return false;
    }
    return host_->ShowMessageBox(host_->GetText(kTextPrimaryQuestion),
                                 host_->GetText(kTextPrimaryTitle),
                                 kQuestionStyle) != kCancelAnswer;
}

// Common end of every assignment. It stops when nothing is selected or the primary button is
// declined, and closes the sub-panels before storing. The list text and the save tip change only
// when AssignButton returns true, so a failed store leaves the display as it was.
void KeyPage::Assign(int type, int value, int value2, const std::wstring& description) {
    if (list_ == nullptr || SelectedKey() < 0 || !ConfirmPrimary()) {
        return;
    }
    CloseSubPanels();
    const int key_value = list_->GetItemKeyValue(SelectedKey());
    // The same assignment as pellora-cli's `key`: stored, the macro button marked, task 6.
    const ButtonFunction function{
        .type = type, .value = value, .value2 = value2, .description = description};
    if (!AssignButton(
            host_->Store(), host_->ActiveProfile(), key_value, function,
            [this](int button) { host_->SetPendingMacroButton(button); },
            [this](int code) { host_->QueueTask(code); })) {
        return;
    }
    list_->SetItemKeyDesc(key_value, description.c_str());
    host_->ShowSaveTip();
}

void KeyPage::AssignFromCombo(unsigned id) {
    const KeyFunctionRow* row = RowForControl(id);
    auto* combo = dynamic_cast<DUI::MComboBox*>(EditorControl(id));
    if (row == nullptr || combo == nullptr) {
        return;
    }
    // An out-of-range selection, as from an empty macro combo, assigns nothing; only the macro row
    // tells the user why.
    const int at = combo->GetCurSel();
    if (at < 0 || at >= combo->GetItemCount()) {
        if (row->type == kFunctionMacro) {
            Notice(kTextNoMacro);  // no macro recorded yet
        }
        return;
    }
    // The item's data is the value stored (a KeyChoice value, or a macro id for the macro row),
    // and its text becomes the description.
    Assign(row->type, static_cast<int>(combo->GetItemData(at)), 0, combo->GetItemText(at));
}

// Reads the four editor toggles into the modifier byte. A toggle control that is missing counts as
// unchecked; for example, Ctrl and Win checked give 0x09.
int KeyPage::ModifierBits() const {
    const struct {
        unsigned id;
        int bit;
    } toggles[] = {{kCtrlToggle, kModifierCtrl},
                   {kShiftToggle, kModifierShift},
                   {kAltToggle, kModifierAlt},
                   {kWinToggle, kModifierWin}};
    int bits = 0;
    for (const auto& t : toggles) {
        if (auto* b = dynamic_cast<DUI::MButton3*>(EditorControl(t.id)); b && b->GetCheck()) {
            bits |= t.bit;
        }
    }
    return bits;
}

// Returns false only while not capturing. A modifier, a zero usage or a usage with no name is
// swallowed and leaves any earlier capture in place.
bool KeyPage::CaptureKey(int usage, const std::wstring& layout_label) {
    if (!capturing_) {
        return false;
    }
    // The modifiers come from the toggles: a modifier pressed alone is not the key.
    if (usage == 0 || IsModifierUsage(usage)) {
        return true;
    }
    const std::wstring name = KeyNameForUsage(usage, layout_label);
    if (name.empty()) {
        return true;
    }
    captured_usage_ = usage;
    captured_name_ = name;
    if (capture_field_ != nullptr) {
        capture_field_->SetEditText(name.c_str());
    }
    return true;
}

void KeyPage::AssignCustomKey() {
    // captured_usage_ is reset to 0 each time the custom panel opens, so 0 means no key has been
    // taken since then.
    if (captured_usage_ == 0) {
        Notice(kTextNoKeyCaptured);
        return;
    }
    const int bits = ModifierBits();
    // The usage goes into value and the modifier bits into value2.
    Assign(kFunctionKeyboard, captured_usage_, bits, KeyWithModifiersText(bits, captured_name_));
}

void KeyPage::AssignFire() {
    bool first_valid = false;
    bool second_valid = false;
    const int first = ReadNumber(EditorControl(kFireFirst), first_valid);
    const int second = ReadNumber(EditorControl(kFireSecond), second_valid);
    const auto in_range = [](int v) { return v >= kFireMinimum && v <= kFireMaximum; };
    if (!first_valid || !second_valid || !in_range(first) || !in_range(second)) {
        Notice(kTextFireRange);
        return;
    }
    // The description reuses the fire row's label text (182), followed by "first/second", for
    // example "10/20".
    const std::wstring description =
        host_->GetText(182) + L" " + std::to_wstring(first) + L"/" + std::to_wstring(second);
    Assign(kFunctionFire, first, second, description);
}

void KeyPage::RestoreKey() {
    if (list_ == nullptr || SelectedKey() < 0) {
        return;
    }
    const int key_value = list_->GetItemKeyValue(SelectedKey());
    const ButtonDefinition* button = Button(key_value);
    if (button == nullptr ||
        host_->ShowMessageBox(host_->GetText(kTextRestoreQuestion),
                              host_->GetText(kTextRestoreTitle), kQuestionStyle) == kCancelAnswer) {
        return;
    }
    // Builds the button's factory record and sets the active profile and the function text on it.
    // A SaveKey result of 0 or less stops here, before the list, the editor or the device is
    // touched.
    KeyRecord factory = FactoryKeyRecord(*button);
    factory.profile = host_->ActiveProfile();
    factory.macro_desc = host_->GetText(button->FunctionText());
    if (host_->Store().SaveKey(factory) <= 0) {
        return;
    }
    list_->SetItemKeyDesc(key_value, factory.macro_desc.c_str());
    RefreshEditor();
    host_->QueueTask(task::kButtons);
    host_->ShowSaveTip();
}

void KeyPage::RestoreAllKeys() {
    if (host_->ShowMessageBox(host_->GetText(kTextRestoreQuestion),
                              host_->GetText(kTextRestoreTitle), kQuestionStyle) == kCancelAnswer) {
        return;
    }
    // Once the profile's key rows are deleted, every button shows its factory function again,
    // because StoredDescription and RefreshEditor fall back to it when no row exists.
    if (!host_->Store().DeleteKeys(host_->ActiveProfile())) {
        return;
    }
    if (list_ != nullptr) {
        list_->SetSelectItem(0);
    }
    if (picture_ != nullptr) {
        picture_->SetSelectItem(0);
    }
    FillKeys();
    RefreshEditor();
    host_->QueueTask(task::kButtons);
    host_->ShowSaveTip();
}

}  // namespace pellora
