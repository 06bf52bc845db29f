// The key page's selection and function editor: choosing a button in the list or on the
// picture opens the editor with what the button does now; the two sub-panels take a keyboard
// key with modifiers and the two numbers of rapid fire.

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

constexpr unsigned kCustomPanelIds[] = {
    KeyPage::kCustomPanel,  KeyPage::kCustomClose, KeyPage::kCustomHint,
    KeyPage::kCaptureField, KeyPage::kCtrlToggle,  KeyPage::kWinToggle,
    KeyPage::kAltToggle,    KeyPage::kShiftToggle, KeyPage::kCustomConfirm};
constexpr unsigned kFirePanelIds[] = {
    KeyPage::kFirePanel,       KeyPage::kFireClose,  KeyPage::kFireFirstLabel, KeyPage::kFireFirst,
    KeyPage::kFireSecondLabel, KeyPage::kFireSecond, KeyPage::kFireConfirm};

}  // namespace

void KeyPage::ChooseKey(int index, bool from_picture) {
    if (list_ == nullptr || index < 0 || index >= list_->GetItemCount()) {
        return;
    }
    // The two controls show the same button.
    if (from_picture) {
        list_->SetSelectItem(index);
    } else if (picture_ != nullptr) {
        picture_->SetSelectItem(index);
    }
    if (auto* title = dynamic_cast<DUI::MControlFont*>(EditorControl(kEditorTitle))) {
        title->SetTitle(list_->GetItemKeyName(index).c_str());
    }
    CloseSubPanels();
    RefreshEditor();
    if (editor_ != nullptr) {
        editor_->SetVisible(1, 1);
    }
}

void KeyPage::RefreshEditor() {
    if (editor_ == nullptr || list_ == nullptr) {
        return;
    }
    const int key_value = list_->GetItemKeyValue(SelectedKey());
    KeyRecord record;
    DeviceDatabase& db = host_->Store();
    const bool stored = db.IsOpened() && host_->ActiveProfile() > 0 &&
                        db.GetKey(host_->ActiveProfile(), key_value, record) &&
                        (record.macro_value != 0 || record.macro_value2 != 0);
    if (!stored) {
        if (const ButtonDefinition* b = Button(key_value)) {
            record.macro_type = b->func_type;
            record.macro_value = b->func_value;
        }
    }
    // Each list shows the button's function when it is of its kind, else its first entry.
    for (const KeyFunctionRow& row : KeyFunctionRows()) {
        auto* combo = dynamic_cast<DUI::MComboBox*>(editor_->GetControl(row.control_id));
        if (combo == nullptr || combo->GetItemCount() == 0) {
            continue;
        }
        const int at = row.type == record.macro_type ? combo->FindData(record.macro_value) : -1;
        combo->SetCurSel(at >= 0 ? at : 0);
    }
}

void KeyPage::ShowCustomPanel(bool shown) {
    if (editor_ == nullptr) {
        return;
    }
    if (shown) {
        ShowFirePanel(false);
        captured_usage_ = 0;
        captured_name_.clear();
        if (capture_field_ != nullptr) {
            capture_field_->SetEditText(L"");
        }
        for (const unsigned id : {kCtrlToggle, kWinToggle, kAltToggle, kShiftToggle}) {
            if (auto* toggle = dynamic_cast<DUI::MButton3*>(editor_->GetControl(id))) {
                toggle->SetCheck(0);
            }
        }
    } else {
        capturing_ = false;
        if (capture_field_ != nullptr) {
            capture_field_->HideEdit();
        }
    }
    ShowPanel(kCustomPanelIds, shown);
}

void KeyPage::ShowFirePanel(bool shown) {
    if (editor_ == nullptr) {
        return;
    }
    if (shown) {
        ShowCustomPanel(false);
    }
    ShowPanel(kFirePanelIds, shown);
}

template <std::size_t N>
void KeyPage::ShowPanel(const unsigned (&ids)[N], bool shown) {
    for (const unsigned id : ids) {
        if (DUI::MControl* c = editor_->GetControl(id)) {
            c->SetVisible(shown ? 1 : 0, 1);
        }
    }
    // The rows beneath take no clicks while a panel covers them.
    for (const KeyFunctionRow& row : KeyFunctionRows()) {
        for (const unsigned id : {row.label_id, row.control_id}) {
            if (DUI::MControl* c = editor_->GetControl(id)) {
                c->SetVisible(shown ? 0 : 1, 1);
            }
        }
    }
}

void KeyPage::CloseSubPanels() {
    ShowCustomPanel(false);
    ShowFirePanel(false);
}

}  // namespace pellora
