#pragma once
// The macro page (container 53): the macro library on the left (new, delete, rename in place,
// import and export), how the selected macro records delays and repeats, and its steps on the
// right (record, insert, move, delete, clear, and a small editor for the selected step). The
// library is shared by every profile of the model; every change is stored at once, and a macro
// that a button of the current profile plays is sent to the mouse again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/device_description.h"
#include "pages/macro/macro_recorder.h"
#include "pages/page.h"
#include "pages/page_controls.h"

namespace DUI {
class CRecordList;
class MacroList;
class MComboBox;
class MEdit;
}  // namespace DUI

namespace pellora {

class KeyPage;
class RawCapture;

class MacroPage final : public Page {
  public:
    enum ControlId : unsigned {
        kMacroList = 156,
        kNewMacro = 157,
        kDeleteMacro = 158,
        kLibraryBackground = 159,
        kLibraryBand = 160,
        kLibraryTitle = 161,
        kStepsBackground = 162,
        kStepsBand = 163,
        kStepsTitle = 164,
        kDelayTitle = 165,
        kStepList = 166,
        kInsert = 167,
        kDeleteStep = 168,
        kClearSteps = 169,
        kRepeatTitle = 170,
        kCaptureNotice = 171,
        kRecord = 172,
        kNoDelays = 174,
        kRealDelays = 175,
        kFixedDelay = 176,
        kDelayTime = 178,
        kRepeatHeld = 181,
        kRepeatToggle = 182,
        kRepeatCount = 183,
        kPlayTimes = 184,
        kEditorKind = 186,
        kEditorValue = 187,
        kEditorButton = 188,
        kMoveUp = 190,
        kMoveDown = 191,
    };
    // The window messages the page's menus report their choice with (lParam = the command).
    static constexpr DUI::UINT kListMenuMessage = 1709;
    static constexpr DUI::UINT kInsertMenuMessage = 1710;
    static constexpr DUI::UINT kStepMenuMessage = 1711;
    // Commands of the page's menus.
    enum MenuCommand : int {
        kMenuImport = 101,
        kMenuExport = 102,
        kInsertKey = 101,
        kInsertDelay = 103,
        kInsertLeftClick = 105,
        kInsertMiddleClick = 106,
        kInsertRightClick = 107,
        kMoveTop = 100,
        kMoveUpOne = 101,
        kMoveDownOne = 102,
        kMoveBottom = 103,
    };
    // The step editor's kinds (items of control 186).
    enum EditorKind : int { kEditMouse = 1, kEditKey = 2, kEditDelay = 3 };
    // The key (or mouse button) of an inserted key step; false when the user chose none.
    using KeyAsker = std::function<bool(CapturedEvent& chosen)>;

    // `keys` offers the macros to the buttons (its selector follows the library).
    MacroPage(std::string name, unsigned container_id, KeyPage* keys);
    ~MacroPage() override;

    void Build(PageHost& host, DUI::MControl& container) override;
    void Layout(DUI::CRect container, float scale) override;
    void ReloadFromStore() override;
    void ApplyModel(const LoadedModel& model) override;
    void ReloadTexts() override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    // The window hands over the page's menu choices (messages 1709, 1710, 1711) and raw input.
    void OnMenuCommand(unsigned message, int command);
    void OnRawInput(DUI::LPARAM handle);
    // Ends a recording as the Stop button does (the device changed, the window closes
    // transient state); nothing when none runs.
    void StopRecording();
    bool Recording() const { return recording_; }
    // The step editor's key field listens for a key.
    bool CapturingKey() const { return capture_mode_ == kCaptureKey; }

    // ---- for the tests ----
    DUI::MControl* Control(unsigned id) const { return controls_.Get(id); }
    DUI::MacroList* Library() const;
    DUI::CRecordList* Steps() const;
    int SelectedMacro() const;
    void SetKeyAsker(KeyAsker asker) { ask_key_ = std::move(asker); }

  private:
    static constexpr int kCaptureNone = 0;
    static constexpr int kCaptureRecording = 1;
    static constexpr int kCaptureKey = 12;

    // The library (macro_library.cpp).
    void LoadMacroList();
    void LoadMacro(int macro);
    void NewMacro();
    void DeleteMacro();
    void ResetButtonsPlaying(int macro);
    void FinishRename(int index);
    void SaveMacroSettings();
    void OnDelayOption(unsigned id);
    void OnRepeatOption(unsigned id);
    void OnNumberField(unsigned id);
    void ShowLibraryMenu();
    void ImportMacroFile();
    void ExportMacroFile();
    std::wstring DisplayName(const std::wstring& stored) const;

    // The steps (macro_step_edit.cpp).
    void SaveSteps();
    void ResendIfBound(int macro);
    void ShowInsertMenu();
    void InsertSteps(int command);
    void ShowStepMenu();
    void MoveStep(int command);
    void DeleteStep();
    void ClearSteps();
    void OpenStepEditor();
    void HideStepEditor();
    void OnEditorKind();
    void OnEditorValueFocus(bool focused);
    void OnEditorButton();
    int EditorKind() const;
    bool AskKey(CapturedEvent& chosen);

    // Recording (macro_recording.cpp).
    void ToggleRecording();
    void StartRecording();
    void FinishRecording(bool limit_reached);
    void StartCapture(int mode);
    void StopCapture();
    void OnCapturedKey(const CapturedEvent& event);
    bool InsideControl(unsigned id, const DUI::POINT& screen) const;
    void ShowRecordButton();
    void Notice(int text, int title);

    void PlaceControls();
    DUI::HWND Window() const;
    // One of the page's menus at the pointer; its choice comes back as `message`.
    struct MenuEntry {
        int command;
        int text;
    };
    void ShowMenu(unsigned message, const std::vector<MenuEntry>& entries);

    PageHost* host_ = nullptr;
    KeyPage* keys_ = nullptr;
    DUI::MControl* container_ = nullptr;
    PageControls controls_;
    DUI::CRect area_;
    float scale_ = 1.0f;
    int device_type_ = 0;
    std::vector<ButtonDefinition> buttons_;

    bool recording_ = false;
    MacroRecorder recorder_;
    std::unique_ptr<RawCapture> capture_;
    int capture_mode_ = kCaptureNone;
    // Where the recording started: its steps are saved only into that macro of that store.
    std::string recording_store_;
    int recording_macro_ = 0;
    // The step the editor shows, and the key its field caught.
    int editor_item_ = -1;
    int captured_code_ = 0;
    std::wstring captured_name_;
    // Fields rewritten by the page itself: their change notices are not the user's.
    bool writing_fields_ = false;
    KeyAsker ask_key_;
};

}  // namespace pellora
