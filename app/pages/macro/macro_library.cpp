// The macro page's library: listing, creating, deleting and renaming macros, their delay and
// repeat settings, and macro files.

#include <filesystem>

#include "device/worker/task_codes.h"
#include "files/device_description.h"
#include "files/exchange/exchange_format.h"
#include "files/exchange/macro_exchange.h"
#include "pages/keys/key_functions.h"
#include "pages/keys/key_page.h"
#include "pages/macro/macro_page.h"
#include "pages/macro/macro_steps.h"
#include "pages/macro/macro_texts.h"
#include "pages/page_host.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/medit.h"
#include "tessel/widgets/macro_widgets.h"
#include "tessel/widgets/mouse_widgets.h"

namespace pellora {

namespace {

namespace text = macro_text;

// Appended to the shown macro name to suggest an export file name, so a macro shown as "Custom 2"
// is offered as "Custom 2.xml".
constexpr const wchar_t* kExchangeExtension = L".xml";

// True only when the radio button exists and is checked. A missing control counts as unchecked, so
// SaveMacroSettings then falls through to its last branch for that group (real delays, or a
// counted repeat).
bool Checked(const PageControls& controls, unsigned id) {
    auto* r = controls.As<DUI::CRadioButton>(id);
    return r != nullptr && r->GetCheck() != 0;
}

// Checks the radio and then clears the others of its group, so only one delay option and one
// repeat option stay checked. An id the page never built is skipped.
void Check(const PageControls& controls, unsigned id) {
    if (auto* r = controls.As<DUI::CRadioButton>(id)) {
        r->SetCheck(1);
        r->ResetGroupCheck();
    }
}

// Enables or disables a control by id, and silently skips ids that have no control.
void Enable(const PageControls& controls, unsigned id, bool enabled) {
    if (DUI::MControl* c = controls.Get(id)) {
        c->SetEnabled(enabled ? 1 : 0);
    }
}

}  // namespace

// The stored name is passed through MacroDisplayName with the current language's custom and copy
// words. The shown name therefore follows the language while the stored name stays as it is.
std::wstring MacroPage::DisplayName(const std::wstring& stored) const {
    return MacroDisplayName(stored, host_->GetText(text::kCustom), host_->GetText(text::kCopy));
}

// Gives the selected row's data, which is the macro id, or 0 when there is no list or no
// selection. Callers treat any value of 0 or less as no macro.
int MacroPage::SelectedMacro() const {
    DUI::MacroList* list = Library();
    if (list == nullptr || list->GetCurSel() < 0) {
        return 0;
    }
    return list->GetCurData();
}

// Rebuilds the library from the store. It clears both lists and the step editor, adds one row per
// stored macro with the id as row data, refreshes the key page's selector, and then selects and
// loads the first row. With the store closed the list stays empty and nothing is selected.
void MacroPage::LoadMacroList() {
    DUI::MacroList* list = Library();
    DUI::CRecordList* steps = Steps();
    if (host_ == nullptr || list == nullptr || steps == nullptr) {
        return;
    }
    list->DeleteAllItems();
    steps->DeleteAllItems();
    HideStepEditor();
    MacroList macros;
    if (host_->Store().IsOpened()) {
        host_->Store().ListMacros(macros);
    }
    for (const auto& m : macros) {
        list->AddString(DisplayName(m->name).c_str(), m->id, 0);
    }
    if (keys_ != nullptr) {
        keys_->FillMacroSelector();
    }
    if (list->GetItemCount() > 0) {
        list->SetCurSel(0);
        LoadMacro(list->GetItemData(0));
    }
}

// Shows one macro's settings and steps. Both number fields start disabled, and only the chosen
// option enables its own field again. With an id of 0 or less, or one the store lacks, the page
// ends with no steps and both fields disabled.
void MacroPage::LoadMacro(int macro) {
    DUI::CRecordList* steps = Steps();
    if (steps == nullptr) {
        return;
    }
    HideStepEditor();
    Enable(controls_, kDelayTime, false);
    Enable(controls_, kPlayTimes, false);
    steps->DeleteAllItems();
    MacroRecord record;
    if (macro <= 0 || !host_->Store().GetMacro(macro, record)) {
        return;
    }
    // While the fields are written here, OnNumberField ignores their change notices, so the
    // half-loaded values are never saved back.
    writing_fields_ = true;
    // The fixed delay's field offers the usual 10 ms until one is chosen.
    int fixed_delay = 10;
    // Any delay type other than none or fixed is shown as real delays.
    switch (record.delay_type) {
        case MacroRecorder::kNoDelays:
            Check(controls_, kNoDelays);
            break;
        case MacroRecorder::kFixedDelay:
            Check(controls_, kFixedDelay);
            fixed_delay = record.delay_time;
            Enable(controls_, kDelayTime, true);
            break;
        default:
            Check(controls_, kRealDelays);
            break;
    }
    // Play type 1 shows held and 2 shows toggle. Every other value is shown as a counted repeat.
    switch (record.play_type) {
        case 1:
            Check(controls_, kRepeatHeld);
            break;
        case 2:
            Check(controls_, kRepeatToggle);
            break;
        default:
            Check(controls_, kRepeatCount);
            Enable(controls_, kPlayTimes, true);
            break;
    }
    if (auto* field = controls_.As<DUI::MEdit>(kDelayTime)) {
        // The field shows the clamped value, but the record itself is only rewritten when
        // SaveMacroSettings runs.
        field->SetEditText(std::to_wstring(ClampTypedDelay(fixed_delay)).c_str());
    }
    if (auto* field = controls_.As<DUI::MEdit>(kPlayTimes)) {
        // A stored count below 1, such as 0, is shown as 1.
        field->SetEditText(std::to_wstring(std::max(record.play_times, 1)).c_str());
    }
    writing_fields_ = false;

    // The stored steps are copied into plain values, so PairTimestamps can adjust them before they
    // are shown.
    MacroStepList stored;
    host_->Store().ListMacroSteps(macro, stored);
    std::vector<MacroStep> list;
    for (const auto& step : stored) {
        list.push_back(*step);
    }
    // Steps written by other tools may number each half of an action apart.
    PairTimestamps(list);
    for (const MacroStep& step : list) {
        // A step keeps its own description when it has one. Otherwise the text is built from its
        // kind and value.
        const std::wstring shown =
            step.desc.empty() ? StepDescription(step.kind, step.value) : step.desc;
        steps->AddString(shown.c_str(), step.kind, step.value, step.timestamp);
    }
}

// Adds a macro named after the row count. With three rows, the new one is the custom word followed
// by " 4". It is appended, selected and loaded, and the key page's selector is refilled.
void MacroPage::NewMacro() {
    DUI::MacroList* list = Library();
    if (list == nullptr || !host_->Store().IsOpened()) {
        return;
    }
    const std::wstring name =
        host_->GetText(text::kCustom) + L" " + std::to_wstring(list->GetItemCount() + 1);
    const int id = host_->Store().AddMacro(name);
    // An id of 0 or less means the store added nothing, so the list is left unchanged.
    if (id <= 0) {
        return;
    }
    const int index = list->AddString(name.c_str(), id, 0);
    if (keys_ != nullptr) {
        keys_->FillMacroSelector();
    }
    list->SetCurSel(index);
    LoadMacro(id);
}

// The store delete comes first. Bindings are reset and the row removed only when it succeeds, so a
// failed delete leaves the page unchanged.
void MacroPage::DeleteMacro() {
    DUI::MacroList* list = Library();
    const int macro = SelectedMacro();
    if (list == nullptr || macro <= 0) {
        return;
    }
    if (!host_->Store().DeleteMacro(macro)) {
        return;
    }
    // The buttons playing it go back to their factory function: the mouse must not keep a
    // macro the library no longer has.
    ResetButtonsPlaying(macro);
    // Read before DeleteItem, so the index is still the removed row's position.
    const int index = list->GetCurSel();
    list->DeleteItem(index);
    if (keys_ != nullptr) {
        keys_->FillMacroSelector();
    }
    Steps()->DeleteAllItems();
    HideStepEditor();
    if (list->GetItemCount() > 0) {
        // The one before it, and its steps: an edit must never save into an empty selection.
        list->SetCurSel(std::max(0, index - 1));
        LoadMacro(SelectedMacro());
    }
}

// Walks every profile's keys, not only the active profile's, and rewrites each key bound to this
// macro. A key whose code matches a model button gets that button's factory record and text, and
// any other key keeps only its code. The key page is reloaded, and the buttons task queued, only
// when the active profile changed.
void MacroPage::ResetButtonsPlaying(int macro) {
    DeviceDatabase& db = host_->Store();
    const int current = host_->ActiveProfile();
    bool current_changed = false;
    ProfileList profiles;
    db.ListProfiles(profiles);
    for (const auto& profile : profiles) {
        KeyList keys;
        db.ListKeys(profile->id, keys);
        for (const auto& key : keys) {
            if (key->macro_type != kFunctionMacro || key->macro_value != macro) {
                continue;
            }
            KeyRecord factory;
            const auto button = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) {
                return b.key_value == key->key_code;
            });
            if (button != buttons_.end()) {
                factory = FactoryKeyRecord(*button);
                factory.macro_desc = host_->GetText(button->FunctionText());
            } else {
                // Both values 0: the button's factory function.
                factory.key_code = key->key_code;
                factory.layout_value = key->key_code;
            }
            factory.profile = profile->id;
            db.SaveKey(factory);
            // Keys of other profiles are only saved to the store. The device is sent a button
            // table only when the active profile changed.
            current_changed = current_changed || profile->id == current;
        }
    }
    if (current_changed) {
        if (keys_ != nullptr) {
            keys_->ReloadFromStore();
        }
        host_->QueueTask(task::kButtons);
        host_->ShowSaveTip();
    }
}

// Runs when the list's in-place editor closes on the row at index. The row already shows the typed
// text, so a refused name is replaced by the stored one.
void MacroPage::FinishRename(int index) {
    DUI::MacroList* list = Library();
    if (list == nullptr || index < 0 || index >= list->GetItemCount()) {
        return;
    }
    const int macro = list->GetItemData(index);
    MacroRecord record;
    if (macro <= 0 || !host_->Store().GetMacro(macro, record)) {
        return;
    }
    const std::wstring name = list->GetItemText(index);
    // An empty name, or one a macro file could not carry, is not taken.
    if (name.empty() || !exchange::IsExchangeableName(name) ||
        !host_->Store().RenameMacro(macro, name)) {
        list->ModifyItemString(index, DisplayName(record.name).c_str());
        return;
    }
    // Only the active profile's key descriptions follow the new name. Keys in other profiles keep
    // their old description.
    KeyList keys;
    host_->Store().ListKeys(host_->ActiveProfile(), keys);
    for (const auto& key : keys) {
        if (key->macro_type == kFunctionMacro && key->macro_value == macro) {
            host_->Store().SetKeyDescription(host_->ActiveProfile(), key->key_code, name);
            if (keys_ != nullptr && keys_->KeyList() != nullptr) {
                keys_->KeyList()->SetItemKeyDesc(key->key_code, name.c_str());
            }
        }
    }
    if (keys_ != nullptr) {
        keys_->FillMacroSelector();
    }
}

// ---- settings ----

void MacroPage::OnDelayOption(unsigned id) {
    // Choosing fixed delay always resets its field to 10, discarding any earlier value. The other
    // two options only disable the field.
    const bool fixed = id == kFixedDelay;
    if (fixed) {
        writing_fields_ = true;
        if (auto* field = controls_.As<DUI::MEdit>(kDelayTime)) {
            field->SetEditText(L"10");
        }
        writing_fields_ = false;
    }
    Enable(controls_, kDelayTime, fixed);
    SaveMacroSettings();
}

void MacroPage::OnRepeatOption(unsigned id) {
    // Choosing a counted repeat likewise resets the count to 1, and the held and toggle options
    // disable the field.
    const bool counted = id == kRepeatCount;
    if (counted) {
        writing_fields_ = true;
        if (auto* field = controls_.As<DUI::MEdit>(kPlayTimes)) {
            field->SetEditText(L"1");
        }
        writing_fields_ = false;
    }
    Enable(controls_, kPlayTimes, counted);
    SaveMacroSettings();
}

// Handles typing in the delay or count field. The parsed number is clamped, and the field is
// rewritten whenever the clamped value's digits differ from the typed text; the setting is then
// saved.
void MacroPage::OnNumberField(unsigned id) {
    auto* field = controls_.As<DUI::MEdit>(id);
    if (writing_fields_ || field == nullptr) {
        return;
    }
    const std::wstring typed = field->GetEditText();
    if (typed.empty()) {
        return;  // still typing; saving reads it as the smallest value
    }
    // The delay is clamped the same way for every model, while the repeat limit depends on
    // device_type_.
    const int value = id == kDelayTime ? ClampTypedDelay(FieldNumber(typed))
                                       : ClampPlayTimes(FieldNumber(typed), device_type_);
    if (std::to_wstring(value) != typed) {
        writing_fields_ = true;
        field->SetEditText(std::to_wstring(value).c_str());
        writing_fields_ = false;
    }
    SaveMacroSettings();
}

// Rebuilds the selected macro's delay and repeat settings from the radios and fields and saves
// them. The record is read first so its other fields are kept. Held and toggle always store a
// count of 1.
void MacroPage::SaveMacroSettings() {
    const int macro = SelectedMacro();
    MacroRecord record;
    if (macro <= 0 || !host_->Store().GetMacro(macro, record)) {
        return;
    }
    // Reads a number field. An empty field is first filled with when_empty (10 or 1) so that it
    // shows the value being saved. A missing field yields that default directly.
    const auto field = [&](unsigned id, const wchar_t* when_empty) {
        auto* edit = controls_.As<DUI::MEdit>(id);
        if (edit == nullptr) {
            return FieldNumber(when_empty);
        }
        if (edit->GetEditText().empty()) {
            writing_fields_ = true;
            edit->SetEditText(when_empty);
            writing_fields_ = false;
        }
        return FieldNumber(edit->GetEditText());
    };
    if (Checked(controls_, kNoDelays)) {
        record.delay_type = MacroRecorder::kNoDelays;
    } else if (Checked(controls_, kFixedDelay)) {
        record.delay_type = MacroRecorder::kFixedDelay;
        record.delay_time = ClampTypedDelay(field(kDelayTime, L"10"));
    } else {
        record.delay_type = MacroRecorder::kRealDelays;
    }
    if (Checked(controls_, kRepeatHeld)) {
        record.play_type = 1;
        record.play_times = 1;
    } else if (Checked(controls_, kRepeatToggle)) {
        record.play_type = 2;
        record.play_times = 1;
    } else {
        record.play_type = 0;
        record.play_times = ClampPlayTimes(field(kPlayTimes, L"1"), device_type_);
    }
    // Only a successful update can lead to a resend.
    if (host_->Store().UpdateMacro(record)) {
        // How a button plays the macro is part of the button table.
        ResendIfBound(macro);
    }
}

// ---- macro files ----

void MacroPage::ShowLibraryMenu() {
    // Import is always offered, and export only when a macro is selected.
    std::vector<MenuEntry> entries = {{kMenuImport, text::kImport}};
    if (SelectedMacro() > 0) {
        entries.push_back({kMenuExport, text::kExport});
    }
    ShowMenu(kListMenuMessage, entries);
}

// The path arrives in a callback. An empty path (no file chosen) does nothing, and a result id of
// 0 shows the failure notice.
void MacroPage::ImportMacroFile() {
    FileRequest request;
    request.title = host_->GetText(text::kImportMacro);
    request.filter_name = host_->GetText(text::kMacroFiles);
    host_->ChooseFile(request, [this](const std::wstring& path) {
        if (path.empty()) {
            return;
        }
        const MacroImportResult result = ImportMacro(host_->Store(), std::filesystem::path(path));
        if (result.macro_id == 0) {
            Notice(text::kImportFailed, text::kNotice);
            return;
        }
        // LoadMacroList selects the first row, so the imported macro is then selected by its id
        // and loaded.
        LoadMacroList();
        if (DUI::MacroList* list = Library()) {
            list->SetCurData(result.macro_id);
            LoadMacro(result.macro_id);
        }
    });
}

void MacroPage::ExportMacroFile() {
    DUI::MacroList* list = Library();
    const int macro = SelectedMacro();
    if (list == nullptr || macro <= 0) {
        return;
    }
    // The shown, language-dependent name is exported rather than the stored one. It and the id are
    // captured by value, so a later selection change does not affect the pending export.
    const std::wstring shown = list->GetItemText(list->GetCurSel());
    FileRequest request;
    request.save = true;
    request.title = host_->GetText(text::kExportMacro);
    request.filter_name = host_->GetText(text::kMacroFiles);
    request.suggested_name = shown + kExchangeExtension;
    host_->ChooseFile(request, [this, macro, shown](const std::wstring& path) {
        if (path.empty()) {
            return;
        }
        if (!ExportMacro(host_->Store(), std::filesystem::path(path), macro, shown)) {
            Notice(text::kExportFailed, text::kNotice);
        }
    });
}

// Menu commands are dropped while recording, as OnMessage drops them. The message value tells
// which menu sent the command.
void MacroPage::OnMenuCommand(unsigned message, int command) {
    if (host_ == nullptr || recording_) {
        return;
    }
    if (message == kListMenuMessage) {
        if (command == kMenuImport) {
            ImportMacroFile();
        } else if (command == kMenuExport) {
            ExportMacroFile();
        }
    } else if (message == kInsertMenuMessage) {
        InsertSteps(command);
    } else if (message == kStepMenuMessage) {
        MoveStep(command);
    }
}

}  // namespace pellora
