/*
 * Declares the toolkit's button controls. MButton paints each visual state into a cached slot.
 * Subclasses change the look by overriding RenderState, StateCount, CurrentSlot or OnHoverChanged.
 * CheckTypeButton is a separate base that adds a check value; IsRadio and Group turn a subclass
 * into a radio member. Radio-like classes implement RadioMember so ResetRadioGroup can uncheck
 * their siblings. CTextButton and CSwitchButton stand alone on MControlFont.
 */
#pragma once
// Push buttons and their variants, check-type buttons (check, radio, select, text-check,
// switch) and the two toggle buttons. Visual state doubles as the frame of the image strip:
// 0 normal, 1 hover, 2 pressed, 3 disabled, and for check types 4..7 the same while checked.

#include "tessel/controls/strip.h"
#include "tessel/core/mcontrolfont.h"
#include "tessel/platform/clock.h"

namespace DUI {

// Values for CImageButton::SetAlrBladderMode, stored as an int in m_balloonMode.
enum AIRBLADDER_MODE {
    AIRBLADDER_MODE_NONE = 0,
    AIRBLADDER_MODE_RIGHT = 1,
    AIRBLADDER_MODE_LEFT = 2
};

// What a radio group needs of its members: siblings of one class name and one group name
// uncheck each other.
class RadioMember {
  public:
    virtual ~RadioMember() = default;
    // With the class name, this decides which siblings ResetRadioGroup treats as one group.
    virtual CString GetGroupName() const = 0;
    // Check without group handling or enabled test; also resets the visual state.
    virtual void SetControlCheck(int check) = 0;
};

// Unchecks every sibling of control with its class name and group name; returns how many.
int ResetRadioGroup(MControl& control, const CString& group);

// State fields are atomics, so the getters read them without a lock.
class MButton : public MControlFont {
  public:
    MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
            int enabled);

    int SetIconImage(const wchar_t* file, int count);
    // Defaults to 8 through m_frameSize.
    void SetFrameSize(int size) { m_frameSize = size; }
    void SetTextRect(CRect rect) { m_textRect = rect; }
    int GetState() const { return m_state; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned modifier) override;
    void SetControlEnabled(int enabled) override;

  protected:
    // Visual state change with a repaint request that keeps the cached frames.
    void SetState(int state);
    // Default does nothing; CImageButton and CHelpButton react to hover.
    virtual void OnHoverChanged(bool /*hover*/) {}
    // Draws one state into its slot of the state cache; overridden to change the look.
    virtual void RenderState(Graphics& g, int state, const CRect& slot);
    // Number of visual states in the cache.
    virtual int StateCount() const { return 4; }
    // The cache slot shown now.
    virtual int CurrentSlot() const { return m_state; }
    // Maps a control-space rectangle into the given cache slot.
    CRect LocalRect(const CRect& r, const CRect& slot) const;

    // 0 to 3 as listed at the top of the file.
    std::atomic<int> m_state{0};
    ImageStrip m_icon;
    std::atomic<int> m_frameSize{8};
    CRect m_textRect;
    CRect m_iconRect;
};

class CImageButton : public MButton {
  public:
    using MButton::MButton;
    void SetAlrBladderMode(AIRBLADDER_MODE mode) { m_balloonMode = mode; }

  protected:
    void OnHoverChanged(bool hover) override;
    // Starts at AIRBLADDER_MODE_NONE until SetAlrBladderMode is called.
    std::atomic<int> m_balloonMode{AIRBLADDER_MODE_NONE};
};

class LongPressButton : public MButton {
  public:
    LongPressButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                    int enabled);
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlTimer() override;

  private:
    // Time stamp kept between down, up and timer calls.
    std::atomic<long long> m_lastMs{0};
};

// Not an MButton, so it has no state cache or icon strip and keeps its own state.
class CTextButton : public MControlFont {
  public:
    CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                int enabled);
    void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);
    int GetState() const { return m_state; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void SetControlEnabled(int enabled) override;

  protected:
    std::atomic<int> m_state{0};
    // Has no initialiser, unlike CIconButton's; m_colorsSet starts false.
    DWORD m_colors[4];
    bool m_colorsSet = false;
};

class CIconButton : public MButton {
  public:
    CIconButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                int enabled);
    // Both rectangles are relative to the control's top-left corner; empty ones are placed
    // automatically (icon at the left, text after it).
    void SetTextRect(CRect text, CRect icon);
    void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);

  protected:
    void RenderState(Graphics& g, int state, const CRect& slot) override;
    // One colour per state, in SetTextButtonColor's order: normal, hover, pressed, disabled.
    DWORD m_colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF323232};
};

class CTimerButton : public MButton {
  public:
    CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                 int enabled);
    // Starts (1) or stops (0) a ten-second run; only while enabled.
    int SetRun(int run);
    int IsRun() const { return m_running; }
    int OnControlTimer() override;
    int SetControlFocus(int focus) override;
    void DrawControl(HDC& hdc, CRect paint) override;

    // Length of a run: 10000 ms is the ten seconds SetRun starts.
    static constexpr int kRunMs = 10000;

  private:
    std::atomic<int> m_running{0};
    std::atomic<int> m_hasFocus{0};
    // Start time of the current run, with m_running as its flag.
    std::atomic<long long> m_startMs{0};
};

class CHelpButton : public MButton {
  public:
    CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                int enabled);

  protected:
    void OnHoverChanged(bool hover) override;
    void RenderState(Graphics& g, int state, const CRect& slot) override;
    // Keeps the base count of four states.
    int StateCount() const override { return 4; }
};

// The shared behaviour of the check-type buttons.
class CheckTypeButton : public MControlFont {
  public:
    CheckTypeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                    int enabled);

    int SetCheck(int check);
    int GetCheck() const { return m_check; }
    int GetState() const { return m_state; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned modifier) override;
    void SetControlEnabled(int enabled) override;

  protected:
    // Radio types set the check and reset their group; others toggle.
    virtual bool IsRadio() const { return false; }
    virtual CString Group() const { return L""; }
    virtual void RenderState(Graphics& g, int state, const CRect& slot);
    void SetState(int state);
    // The state to fall back to after a press or hover ends, depending on whether the pointer is
    // still inside.
    int RestingState(bool inside) const;

    std::atomic<int> m_check{0};
    std::atomic<int> m_state{0};
    // Set between button down and up; m_keyToggle marks a toggle from the keyboard.
    std::atomic<int> m_pressing{0};
    std::atomic<int> m_keyToggle{0};
};

// Adds nothing, so it toggles on each click.
class CCheckButton : public CheckTypeButton {
  public:
    using CheckTypeButton::CheckTypeButton;
};

class CRadioButton : public CheckTypeButton, public RadioMember {
  public:
    using CheckTypeButton::CheckTypeButton;
    // Groups match by class name too, so a CRadioButton never shares a group with a CSelectButton,
    // even under the same group name.
    const wchar_t* GetClassNameW() const override { return L"RadioButton"; }
    void SetGroupName(const wchar_t* name);
    CString GetGroupName() const override;
    void SetControlCheck(int check) override;
    int ResetGroupCheck();

  protected:
    bool IsRadio() const override { return true; }
    CString Group() const override { return GetGroupName(); }
    // mutable so the const GetGroupName can lock it while reading m_group.
    mutable std::mutex m_groupLock;
    CString m_group;
};

class CSelectButton : public CRadioButton {
  public:
    using CRadioButton::CRadioButton;
    const wchar_t* GetClassNameW() const override { return L"CSelectButton"; }
};

class TextCheckButton : public CheckTypeButton {
  public:
    TextCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                    int enabled);
    // Only three colours, since pressed has none of its own.
    void SetTextButtonColor(Color normal, Color hover, Color disabled);

  protected:
    void RenderState(Graphics& g, int state, const CRect& slot) override;
    // Default colours for normal, hover and disabled text.
    DWORD m_normal = 0xFEFFFFFF;
    DWORD m_hover = 0xFEC95100;
    DWORD m_disabled = 0xFE808080;
};

class CSwitchButton : public MControlFont {
  public:
    // Takes no caption, unlike the other buttons.
    CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    // The track and knob strips share one frame count.
    int SetImage(const wchar_t* track, const wchar_t* knob, int count);
    int SetCheck(int check);
    int GetCheck() const { return m_check; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

  private:
    ImageStrip m_track;
    ImageStrip m_knob;
    std::atomic<int> m_check{0};
    std::atomic<int> m_pressing{0};
};

// A toggle button in a radio group (class name "MButton2").
class MButton2 : public MButton, public RadioMember {
  public:
    // Adds a check value and a group name to MButton, using the same radio rules as CRadioButton.
    MButton2(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    const wchar_t* GetClassNameW() const override { return L"MButton2"; }
    void SetGroupName(const wchar_t* name);
    CString GetGroupName() const override;
    void SetControlCheck(int check) override;
    int SetCheck(int check);
    int GetCheck() const { return m_check; }
    int ResetGroupCheck();
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void SetControlEnabled(int enabled) override;

  protected:
    // Eight slots: the four states unchecked, then checked. CurrentSlot is overridden so the slot
    // shown depends on m_check as well as m_state.
    int StateCount() const override { return 8; }
    int CurrentSlot() const override;
    void RenderState(Graphics& g, int state, const CRect& slot) override;
    mutable std::mutex m_groupLock;
    CString m_group;
    std::atomic<int> m_check{0};
};

// A two-state toggle button.
class MButton3 : public MButton {
  public:
    // Same eight-slot cache as MButton2 but without a group, so checking it affects no sibling.
    MButton3(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    int SetCheck(int check);
    int GetCheck() const { return m_check; }
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    void SetControlEnabled(int enabled) override;

  protected:
    int StateCount() const override { return 8; }
    int CurrentSlot() const override;
    void RenderState(Graphics& g, int state, const CRect& slot) override;
    std::atomic<int> m_check{0};
};

}  // namespace DUI
