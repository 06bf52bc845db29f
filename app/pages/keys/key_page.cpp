// The key page's controls, their texts and places, what the store holds, and the routing of
// its notifications. Selection and the editor are in key_editor.cpp, assignments in
// key_assign.cpp.

#include "pages/keys/key_page.h"

#include <cwchar>
#include <iterator>

#include "device/worker/worker_view.h"
#include "pages/keys/key_functions.h"
#include "pages/macro/macro_steps.h"
#include "pages/page_controls.h"
#include "pages/page_host.h"
#include "pages/standard_pages.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/controls/static_controls.h"
#include "tessel/widgets/mouse_widgets.h"

namespace pellora {

using DUI::CRect;

namespace {

// Notification codes from the capture and fire edit fields: opened starts key capture, and closed
// ends it or normalises a fire number.
constexpr unsigned kEditOpened = 30;
constexpr unsigned kEditClosed = 29;

enum Text : int {
    kTextOk = 22,
    kTextSettings = 11,
    kTextTitle = 100,
    kTextHint = 101,
    kTextRestoreAll = 102,
    kTextButton = 103,
    kTextRestoreKey = 104,
    kTextCopyMacro = 31,
    kTextCustomMacro = 351,
    kTextCaptureHint = 730,
    kTextFireFirst = 734,
    kTextFireSecond = 735,
};

// The list a new page shows before a model is known: name number, description text, key.
constexpr struct {
    // Each placeholder pairs a description text with a key value. FillKeys builds the names itself
    // from one shared word plus a running number, so the table holds no name.
    int description;
    int key_value;
} kPlaceholders[] = {{106, 0}, {107, 2}, {108, 1}, {109, 3}, {110, 4}, {151, 7}};

constexpr int kTitleFont = 16;
constexpr int kTextFont = 14;
constexpr int kHintFont = 12;
constexpr int kCalloutFont = 10;
constexpr int kListFrames = 2;
constexpr int kFireDigits = 3;
constexpr DUI::DWORD kWhite = 0xFFFFFFFF;
constexpr DUI::DWORD kHintColour = 0xFFB8D3EF;

struct Toggle {
    unsigned id;
    const wchar_t* name;
};
// This order sets both the creation order of the toggles and their left-to-right placement in
// Layout.
constexpr Toggle kToggles[] = {{KeyPage::kCtrlToggle, L"Ctrl"},
                               {KeyPage::kWinToggle, L"Win"},
                               {KeyPage::kAltToggle, L"Alt"},
                               {KeyPage::kShiftToggle, L"Shift"}};

// Creates a single-line label, left-aligned and vertically centred. It returns null when MakeIn
// gives no control, so every caller tests the result.
DUI::MText* MakeText(DUI::MControl& parent, unsigned id, int size, DUI::DWORD colour = kWhite) {
    auto* t = MakeIn<DUI::MText>(parent, L"MText", id);
    if (t != nullptr) {
        t->SetFontWidth(size);
        t->SetTextColor(colour);
        t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
    }
    return t;
}

}  // namespace

KeyPage::KeyPage() : Page(kPageKeys, kContainer, {{67, 108}}) {}

// Returns -1 when the list control was not created.
int KeyPage::SelectedKey() const {
    return list_ != nullptr ? list_->GetSelectItem() : -1;
}

DUI::MControl* KeyPage::EditorControl(unsigned id) const {
    return editor_ != nullptr ? editor_->GetControl(id) : nullptr;
}

// ---- building ----

void KeyPage::Build(PageHost& host, DUI::MControl& container) {
    // host_ and container_ are set first because ReloadTexts and FillKeys read them. The editor is
    // a frame control outside this page's container, so when it is missing only the list side is
    // built.
    host_ = &host;
    container_ = &container;
    BuildList(container);
    editor_ = host.FrameControl(kEditorContainer);
    if (editor_ != nullptr) {
        BuildEditor(*editor_);
        BuildSubPanels(*editor_);
    }
    // ReloadTexts refills only a list that already has items, so the first fill of the freshly
    // created list is done here.
    ReloadTexts();
    FillKeys();
}

void KeyPage::BuildList(DUI::MControl& container) {
    if (auto* band = MakeIn<DUI::MPicture>(container, L"MPicture", kTopPicture)) {
        band->SetImage(L"img_area_caption.png", 1);
        band->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
    }
    if (auto* area = MakeIn<DUI::MPicture>(container, L"MPicture", kListPicture)) {
        area->SetImage(L"img_area_content.png", 1);
        area->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
    }
    MakeText(container, kTitle, kTitleFont);
    if (auto* hint = MakeText(container, kHint, kHintFont, kHintColour)) {
        hint->EnableMultiLine(1);
        hint->SetAlignment(DUI::DT_LEFT, DUI::DT_TOP);
    }
    if (auto* all = MakeIn<DUI::MButton>(container, L"MButton", kRestoreAll)) {
        all->SetImage(L"img_button.png", kButtonImageStates);
        all->SetFontWidth(kTextFont);
    }
    // list_ and picture_ are two views of the same buttons. FillKeys fills both and gives them the
    // same selection index.
    list_ = MakeIn<DUI::MouseKeyCtrl>(container, L"MouseKeyCtrl", kKeyList);
    if (list_ != nullptr) {
        list_->SetImage(L"img_list_bkg.png", kListFrames);
        // The name column is narrow: small enough for "Middle button".
        list_->SetFontWidth(kHintFont);
    }
    picture_ = MakeIn<DUI::MouseCtrl>(container, L"MouseCtrl", kMousePicture);
    if (picture_ != nullptr) {
        picture_->SetImage(L"img_key_bkg.png", kListFrames);
        picture_->SetFontWidth(kCalloutFont);
    }
}

void KeyPage::BuildEditor(DUI::MControl& editor) {
    if (auto* bkg = MakeIn<DUI::MPicture>(editor, L"MPicture", kEditorBackground)) {
        bkg->SetImage(L"img_area_content.png", 1);
        bkg->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
    }
    MakeText(editor, kEditorTitle, kTitleFont);
    if (auto* reset = MakeIn<DUI::CImageButton>(editor, L"CImageButton", kRestoreKey)) {
        reset->SetImage(L"btn_reset.png", kButtonImageStates);
        reset->SetFrameSize(0);
    }
    // Keyboard, fire and disable rows get a push button, and every other row gets a combo box. The
    // macro row's combo is kept as macro_selector_ for FillMacroSelector.
    for (const KeyFunctionRow& row : KeyFunctionRows()) {
        MakeText(editor, row.label_id, kTextFont);
        if (row.type == kFunctionKeyboard || row.type == kFunctionFire ||
            row.type == kFunctionDisable) {
            if (auto* b = MakeIn<DUI::MButton2>(editor, L"MButton2", row.control_id)) {
                b->SetImage(L"img_button2.png", kButtonImageStates);
                b->SetFontWidth(kTextFont);
            }
            continue;
        }
        auto* combo = MakeIn<DUI::MComboBox2>(editor, L"MComboBox2", row.control_id);
        if (combo != nullptr) {
            combo->SetBackImage(L"img_combobox.png");
            combo->SetFontWidth(kTextFont);
        }
        if (row.type == kFunctionMacro) {
            macro_selector_ = combo;
        }
    }
}

void KeyPage::BuildSubPanels(DUI::MControl& editor) {
    for (const unsigned id : {kCustomPanel, kFirePanel}) {
        if (auto* bkg = MakeIn<DUI::MPicture>(editor, L"MPicture", id, L"", false)) {
            bkg->SetImage(L"img_area_content.png", 1);
            bkg->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
        }
    }
    for (const unsigned id : {kCustomClose, kFireClose}) {
        if (auto* close = MakeIn<DUI::CImageButton>(editor, L"CImageButton", id, L"", false)) {
            close->SetImage(L"sysbtn_close.png", kButtonImageStates);
            close->SetFrameSize(0);
        }
    }
    // Texts made by MakeText are hidden explicitly here. ShowCustomPanel and ShowFirePanel later
    // switch each whole panel through ShowPanel.
    if (auto* hint = MakeText(editor, kCustomHint, kTextFont)) {
        hint->SetVisible(0, 0);
    }
    // The capture field is read-only; CaptureKey writes the captured key's name into it.
    capture_field_ = MakeIn<DUI::MEdit>(editor, L"MEdit", kCaptureField, L"", false);
    if (capture_field_ != nullptr) {
        capture_field_->SetImage(L"img_edit.png", kEditImageStates);
        capture_field_->SetReadOnly(1);
        capture_field_->SetAlignment(DUI::DT_CENTER);
    }
    for (const Toggle& t : kToggles) {
        // Each toggle's title is its modifier name. ModifierBits reads its check state only when
        // the custom key is confirmed.
        if (auto* b = MakeIn<DUI::MButton3>(editor, L"MButton3", t.id, t.name, false)) {
            b->SetImage(L"img_button2.png", kButtonImageStates);
            b->SetTitle(t.name);
            b->SetFontWidth(kTextFont);
        }
    }
    for (const unsigned id : {kFireFirstLabel, kFireSecondLabel}) {
        if (auto* label = MakeText(editor, id, kTextFont)) {
            label->SetVisible(0, 0);
        }
    }
    for (const unsigned id : {kFireFirst, kFireSecond}) {
        if (auto* edit = MakeIn<DUI::MEdit>(editor, L"MEdit", id, L"", false)) {
            edit->SetImage(L"img_edit.png", kEditImageStates);
            // These are number-only fields of at most kFireDigits characters; ReadNumber and the
            // 1-255 check in AssignFire still validate what they hold.
            edit->SetNumberOnly(1);
            edit->SetLimitText(kFireDigits);
            edit->SetAlignment(DUI::DT_CENTER);
        }
    }
    for (const unsigned id : {kCustomConfirm, kFireConfirm}) {
        if (auto* ok = MakeIn<DUI::MButton>(editor, L"MButton", id, L"", false)) {
            ok->SetImage(L"img_button.png", kButtonImageStates);
            ok->SetFontWidth(kTextFont);
        }
    }
}

// Reapplies every language text. Combo choices are rebuilt from their rows, and the key list is
// refilled so button names and factory descriptions follow the language.
void KeyPage::ReloadTexts() {
    if (host_ == nullptr) {
        return;
    }
    const auto t = [&](int id) { return host_->GetText(id); };
    const auto set = [](DUI::MControl* c, const std::wstring& text) {
        if (auto* f = dynamic_cast<DUI::MControlFont*>(c)) {
            f->SetTitle(text.c_str());
        }
    };
    set(container_->GetControl(kTitle), t(kTextTitle));
    set(container_->GetControl(kHint), t(kTextHint));
    set(container_->GetControl(kRestoreAll), t(kTextRestoreAll));
    if (editor_ == nullptr) {
        return;
    }
    if (DUI::MControl* reset = editor_->GetControl(kRestoreKey)) {
        reset->SetTooltip(t(kTextRestoreKey).c_str());
    }
    for (const KeyFunctionRow& row : KeyFunctionRows()) {
        set(editor_->GetControl(row.label_id), t(row.label_text));
        DUI::MControl* control = editor_->GetControl(row.control_id);
        // The keyboard and fire buttons show the same settings text because they open a panel. The
        // disable button shows its own row label because clicking it assigns directly.
        if (row.type == kFunctionKeyboard || row.type == kFunctionFire) {
            set(control, t(kTextSettings));
        } else if (row.type == kFunctionDisable) {
            set(control, t(row.label_text));
        } else if (auto* combo = dynamic_cast<DUI::MComboBox*>(control);
                   combo != nullptr && !row.choices.empty()) {
            // The selected index is read before the items are deleted and restored afterwards,
            // falling back to the first item. The choices are re-added in the same order, so the
            // same index names the same value.
            const int chosen = combo->GetCurSel();
            combo->DelAllItems();
            for (const KeyChoice& c : row.choices) {
                combo->AddItem(c.literal != nullptr ? c.literal : t(c.text).c_str(), c.value);
            }
            combo->SetCurSel(chosen >= 0 ? chosen : 0);
        }
    }
    set(editor_->GetControl(kCustomHint), t(kTextCaptureHint));
    set(editor_->GetControl(kFireFirstLabel), t(kTextFireFirst));
    set(editor_->GetControl(kFireSecondLabel), t(kTextFireSecond));
    set(editor_->GetControl(kCustomConfirm), t(kTextOk));
    set(editor_->GetControl(kFireConfirm), t(kTextOk));
    if (list_ != nullptr && list_->GetItemCount() > 0) {
        FillKeys();
    }
}

// Places every control from design coordinates and the scale s through Place. List-side controls
// are placed relative to the container, and editor controls relative to the editor's rectangle.
void KeyPage::Layout(CRect container, float s) {
    const DUI::CPoint o(container.left, container.top);
    const struct {
        unsigned id;
        CRect rect;
    } placed[] = {
        {kTopPicture, Place(o, s, 0, 0, 240, 96)}, {kTitle, Place(o, s, 14, 6, 236, 34)},
        {kHint, Place(o, s, 14, 36, 236, 94)},     {kListPicture, Place(o, s, 0, 104, 240, 520)},
        {kKeyList, Place(o, s, 8, 114, 232, 510)}, {kRestoreAll, Place(o, s, 30, 536, 210, 570)},
    };
    for (const auto& p : placed) {
        if (DUI::MControl* c = container_->GetControl(p.id)) {
            c->SetRect(p.rect);
        }
    }
    if (list_ != nullptr) {
        list_->SetScaleValue(s);
    }
    if (picture_ != nullptr) {
        // The call-outs are drawn over the frame's picture of the mouse, in its coordinates.
        DUI::MControl* mouse = host_->FrameControl(kDevicePicture);
        const CRect r = mouse != nullptr ? mouse->GetRect() : CRect();
        // Falls back to a fixed area of the container when the frame's mouse picture is missing or
        // is 1 pixel wide or less.
        picture_->SetRect(r.Width() > 1 ? r : Place(o, s, 600, 40, 1000, 560));
    }
    if (editor_ == nullptr) {
        return;
    }
    const CRect e = editor_->GetRect();
    const DUI::CPoint eo(e.left, e.top);
    // w and h are the editor's size divided by s, in the same units as the other Place
    // coordinates, so w - 20 keeps a control 20 units from the right edge. For example, a
    // 900-pixel-wide editor at s = 1.5 gives w = 600.
    const int w = static_cast<int>(static_cast<float>(e.Width()) / s);
    const int h = static_cast<int>(static_cast<float>(e.Height()) / s);
    std::vector<std::pair<unsigned, CRect>> editor = {
        {kEditorBackground, CRect(e)},
        {kEditorTitle, Place(eo, s, 20, 12, w - 60, 44)},
        {kRestoreKey, Place(eo, s, w - 44, 16, w - 20, 40)},
        {kCustomPanel, Place(eo, s, 20, 60, w - 20, 330)},
        {kCustomClose, Place(eo, s, w - 52, 68, w - 28, 92)},
        {kCustomHint, Place(eo, s, 40, 72, w - 60, 100)},
        {kCaptureField, Place(eo, s, 40, 108, w - 40, 144)},
        {kCustomConfirm, Place(eo, s, w / 2 - 80, 220, w / 2 + 80, 254)},
        {kFirePanel, Place(eo, s, 20, 60, w - 20, 330)},
        {kFireClose, Place(eo, s, w - 52, 68, w - 28, 92)},
        {kFireFirstLabel, Place(eo, s, 40, 100, 260, 134)},
        {kFireFirst, Place(eo, s, 270, 100, 390, 134)},
        {kFireSecondLabel, Place(eo, s, 40, 146, 260, 180)},
        {kFireSecond, Place(eo, s, 270, 146, 390, 180)},
        {kFireConfirm, Place(eo, s, w / 2 - 80, 220, w / 2 + 80, 254)},
    };
    // The toggles sit in one row at y 160, each 110 wide with 16 between them, so they start at x
    // 40, 166, 292 and 418.
    int x = 40;
    for (const Toggle& t : kToggles) {
        editor.emplace_back(t.id, Place(eo, s, x, 160, x + 110, 194));
        x += 126;
    }
    // Function rows start at y 60 and step by 50, each 34 high. The custom and fire panels cover y
    // 60-330, which is why ShowPanel hides these rows while a panel is shown.
    int y = 60;
    for (const KeyFunctionRow& row : KeyFunctionRows()) {
        editor.emplace_back(row.label_id, Place(eo, s, 20, y, 190, y + 34));
        editor.emplace_back(row.control_id, Place(eo, s, 200, y, w - 20, y + 34));
        y += 50;
    }
    (void)h;
    for (const auto& [id, rect] : editor) {
        if (DUI::MControl* c = editor_->GetControl(id)) {
            c->SetRect(rect);
        }
    }
}

// ---- the model and the store ----

void KeyPage::ApplyModel(const LoadedModel& model) {
    // A model without keys leaves buttons_ and the list unchanged.
    if (!model.description.has_keys) {
        return;
    }
    buttons_ = model.description.buttons;
    FillKeys();
    FillMacroSelector();
}

// Searches the model's buttons linearly by key value. Returns null for a key value the model
// lacks, such as a placeholder key before any model is loaded.
const ButtonDefinition* KeyPage::Button(int key_value) const {
    for (const ButtonDefinition& b : buttons_) {
        if (b.key_value == key_value) {
            return &b;
        }
    }
    return nullptr;
}

// Returns the factory text when the store is closed, when no profile is active (id below 1), when
// the key has no row, when the row holds both values 0, or when it has no description.
std::wstring KeyPage::StoredDescription(int key_value, const std::wstring& factory) const {
    DeviceDatabase& db = host_->Store();
    KeyRecord record;
    const int profile = host_->ActiveProfile();
    if (!db.IsOpened() || profile < 1 || !db.GetKey(profile, key_value, record)) {
        return factory;
    }
    // A row with both values 0 stands for the factory function.
    if ((record.macro_value == 0 && record.macro_value2 == 0) || record.macro_desc.empty()) {
        return factory;
    }
    return record.macro_desc;
}

void KeyPage::FillKeys() {
    if (list_ == nullptr) {
        return;
    }
    // The selected index survives the refill and falls back to 0 if the new list is shorter; a -1
    // from an empty list also becomes 0.
    const int selected = std::max(0, list_->GetSelectItem());
    list_->DeleteAllItems();
    if (picture_ != nullptr) {
        picture_->DeleteAllItems();
    }
    // Without a model's buttons, the list gets the placeholder rows and the picture stays empty.
    if (buttons_.empty()) {
        const std::wstring word = host_->GetText(kTextButton);
        int n = 1;
        for (const auto& p : kPlaceholders) {
            list_->AddItem(word + L" " + std::to_wstring(n++), host_->GetText(p.description),
                           p.key_value);
        }
    } else {
        for (const ButtonDefinition& b : buttons_) {
            const std::wstring name = host_->GetText(b.NameText());
            list_->AddItem(name, StoredDescription(b.key_value, host_->GetText(b.FunctionText())),
                           b.key_value);
            if (picture_ != nullptr) {
                // The call-out's two points share rect[2] as their y, with rect[0] and rect[1] as
                // their x values.
                picture_->AddItem(name, b.key_value, b.direction, DUI::CPoint(b.rect[0], b.rect[2]),
                                  DUI::CPoint(b.rect[1], b.rect[2]));
            }
        }
    }
    const int index = selected < list_->GetItemCount() ? selected : 0;
    list_->SetSelectItem(index);
    if (picture_ != nullptr) {
        picture_->SetSelectItem(index);
    }
}

// Re-reads everything that comes from the store. The editor is refreshed only while visible, since
// ChooseKey refreshes it whenever it opens.
void KeyPage::ReloadFromStore() {
    if (host_ == nullptr) {
        return;
    }
    FillKeys();
    FillMacroSelector();
    if (editor_ != nullptr && editor_->IsVisible()) {
        RefreshEditor();
    }
}

// Rebuilds the macro combo from the store, with each item's data set to the macro id. With no
// store open, the combo stays empty and nothing is selected.
void KeyPage::FillMacroSelector() {
    if (macro_selector_ == nullptr || host_ == nullptr) {
        return;
    }
    DeviceDatabase& db = host_->Store();
    macro_selector_->DelAllItems();
    MacroList macros;
    if (db.IsOpened()) {
        db.ListMacros(macros);
    }
    for (const auto& m : macros) {
        // Named as the macro page's list names them.
        const std::wstring name = MacroDisplayName(m->name, host_->GetText(kTextCustomMacro),
                                                   host_->GetText(kTextCopyMacro));
        macro_selector_->AddItem(name.c_str(), m->id);
    }
    if (macro_selector_->GetItemCount() > 0) {
        macro_selector_->SetCurSel(0);
    }
}

// ---- notifications ----

long KeyPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long) {
    // Nothing is routed until Build has set host_.
    if (host_ == nullptr) {
        return 0;
    }
    // Notifications from the capture field only switch capturing_, which CaptureKey checks; every
    // code from this field counts as handled.
    if (id == kCaptureField) {
        if (code == kEditOpened) {
            capturing_ = true;
        } else if (code == kEditClosed) {
            capturing_ = false;
        }
        return 1;
    }
    if ((id == kFireFirst || id == kFireSecond) && code == kEditClosed) {
        // Shown as the number it is read as.
        if (auto* edit = dynamic_cast<DUI::MEdit*>(EditorControl(id))) {
            const std::wstring text = edit->GetEditText();
            if (!text.empty()) {
                // Rewrites the text as wcstol reads it: "007" becomes "7", and text with no
                // leading digits becomes "0".
                edit->SetEditText(std::to_wstring(std::wcstol(text.c_str(), nullptr, 10)).c_str());
            }
        }
        return 1;
    }
    // Everything below reacts only to clicks; other codes from other controls return 0, unhandled.
    if (code != kControlClicked) {
        return 0;
    }
    switch (id) {
        case kKeyList:
        case kMousePicture:
            // wParam is the index of the clicked item, and the flag tells ChooseKey which of the
            // two views to mirror into the other.
            ChooseKey(static_cast<int>(wParam), id == kMousePicture);
            return 1;
        case kRestoreAll:
            RestoreAllKeys();
            return 1;
        case kRestoreKey:
            RestoreKey();
            return 1;
        case kCustomClose:
        case kFireClose:
            CloseSubPanels();
            return 1;
        case kCustomConfirm:
            AssignCustomKey();
            return 1;
        case kFireConfirm:
            AssignFire();
            return 1;
        case kCtrlToggle:
        case kWinToggle:
        case kAltToggle:
        case kShiftToggle:
            // Toggle clicks are claimed here only to keep them out of the row lookup; their state
            // is read when the custom key is confirmed.
            return 1;
        default:
            break;
    }
    // Any remaining click must come from a function row's control; an id that matches no row is
    // left unhandled.
    const KeyFunctionRow* row = RowForControl(id);
    if (row == nullptr) {
        return 0;
    }
    switch (row->type) {
        case kFunctionKeyboard:
            ShowCustomPanel(true);
            break;
        case kFunctionFire:
            ShowFirePanel(true);
            break;
        case kFunctionDisable:
            // Disable is stored as value 1, with the row's label as its description.
            Assign(kFunctionDisable, 1, 0, host_->GetText(row->label_text));
            break;
        default:
            AssignFromCombo(id);
            break;
    }
    return 1;
}

}  // namespace pellora
