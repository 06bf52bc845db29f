#pragma once
// The key assignment page: the mouse picture with call-outs and the list of buttons with their
// functions; choosing a button opens the function editor (container 51), whose rows assign a
// mouse button, a media or system function, a macro, a DPI function, a switch, a keyboard key
// with modifiers, rapid fire or nothing. Every assignment is stored in the active profile and
// sent with the button table.

#include <string>
#include <vector>

#include "files/device_description.h"
#include "pages/page.h"

namespace DUI {
class MComboBox;
class MEdit;
class MouseCtrl;
class MouseKeyCtrl;
}  // namespace DUI

namespace pellora {

class DeviceDatabase;

class KeyPage final : public Page {
  public:
    enum ControlId : unsigned {
        kTopPicture = 62,
        kListPicture = 63,
        kTitle = 64,
        kSidePicture = 65,
        kHint = 66,
        kRestoreAll = 67,
        kKeyList = 68,
        // The editor (container 51).
        kEditorBackground = 69,
        kEditorTitle = 70,
        kRestoreKey = 71,
        kMacroSelector = 77,
        // The custom key sub-panel.
        kCustomPanel = 90,
        kCustomClose = 91,
        kCustomHint = 92,
        kCaptureField = 93,
        kCtrlToggle = 94,
        kWinToggle = 95,
        kAltToggle = 96,
        kShiftToggle = 97,
        kCustomConfirm = 98,
        // The rapid-fire sub-panel.
        kFirePanel = 99,
        kFireFirst = 102,
        kFireFirstLabel = 103,
        kFireSecondLabel = 104,
        kFireSecond = 105,
        kFireConfirm = 106,
        kFireClose = 107,
        kMousePicture = 108,
    };
    static constexpr unsigned kContainer = 50;
    static constexpr unsigned kEditorContainer = 51;
    static constexpr unsigned kDevicePicture = 31;

    KeyPage();

    void Build(PageHost& host, DUI::MControl& container) override;
    void Layout(DUI::CRect container, float scale) override;
    void ReloadFromStore() override;
    void ApplyModel(const LoadedModel& model) override;
    void ReloadTexts() override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    // Key capture: on while the capture field has the focus. A key press goes to CaptureKey
    // (HID usage, and the character the user's layout gives it); true when it was taken.
    bool Capturing() const { return capturing_; }
    bool CaptureKey(int usage, const std::wstring& layout_label);
    int CapturedUsage() const { return captured_usage_; }

    // Set, the primary button keeps its function (the user is only told so).
    void SetPrimaryLock(bool locked) { primary_locked_ = locked; }

    // The macros offered for a button (the macro page keeps it in step with its list).
    DUI::MComboBox* MacroSelector() const { return macro_selector_; }
    void FillMacroSelector();

    int SelectedKey() const;
    DUI::MouseKeyCtrl* KeyList() const { return list_; }
    DUI::MouseCtrl* Picture() const { return picture_; }
    DUI::MControl* Editor() const { return editor_; }
    DUI::MControl* EditorControl(unsigned id) const;

  private:
    void BuildList(DUI::MControl& container);
    void BuildEditor(DUI::MControl& editor);
    void BuildSubPanels(DUI::MControl& editor);
    void FillKeys();
    std::wstring StoredDescription(int key_value, const std::wstring& factory) const;
    const ButtonDefinition* Button(int key_value) const;

    // Selection and the editor (key_editor.cpp).
    void ChooseKey(int index, bool from_picture);
    void RefreshEditor();
    void ShowCustomPanel(bool shown);
    void ShowFirePanel(bool shown);
    void CloseSubPanels();
    // Shows a sub-panel's controls and hides the editor's rows beneath it, or the reverse.
    template <std::size_t N>
    void ShowPanel(const unsigned (&ids)[N], bool shown);

    // Assignments (key_assign.cpp).
    bool ConfirmPrimary();
    void Assign(int type, int value, int value2, const std::wstring& description);
    void AssignFromCombo(unsigned id);
    void AssignCustomKey();
    void AssignFire();
    void RestoreKey();
    void RestoreAllKeys();
    void Notice(int text);
    int ModifierBits() const;

    PageHost* host_ = nullptr;
    DUI::MControl* container_ = nullptr;
    DUI::MControl* editor_ = nullptr;
    DUI::MouseKeyCtrl* list_ = nullptr;
    DUI::MouseCtrl* picture_ = nullptr;
    DUI::MComboBox* macro_selector_ = nullptr;
    DUI::MEdit* capture_field_ = nullptr;

    std::vector<ButtonDefinition> buttons_;
    bool primary_locked_ = false;
    bool capturing_ = false;
    int captured_usage_ = 0;
    std::wstring captured_name_;
};

}  // namespace pellora
