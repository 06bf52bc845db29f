/*
 * These are the toolkit's button controls and their factory registrations. The buttons include
 * plain, image, text, icon, timed, help and long-press buttons, check and radio buttons, a switch,
 * and the two checkable MButton2 and MButton3. Most of them keep a state index in m_state, where 0
 * is rest, 1 hover, 2 pressed and 3 disabled, and check-type buttons add 4 when checked. They
 * paint through DrawStates, giving it a callback that draws one state into a slot rectangle. The
 * mouse handlers move m_state, repaint through UpdateControl, and report code 1 on a press and 2
 * on a release inside after a press. ResetRadioGroup unchecks same-class siblings that share a
 * group name.
 */
#include "tessel/controls/buttons.h"

#include "state_cache.h"
#include "tessel/controls/air_bladder.h"
#include "tessel/core/control_factory.h"
#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/core/paint_manager.h"

namespace DUI {
namespace {

constexpr DWORD kDisabledText = 0xFF808080;

// Wall-clock milliseconds, used by the long-press and timer buttons to measure intervals.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               PlatformClock().now().time_since_epoch())
        .count();
}

TextFormat Centred() {
    TextFormat f;
    f.hAlign = DT_CENTER;
    f.vAlign = DT_VCENTER;
    return f;
}

// The siblings a control's radio group is made of: its owner's control list.
std::vector<MControl*> Siblings(MControl& control) {
    // The group is drawn from the owning control's list when the parent is an MControl. Otherwise
    // it comes from the paint manager's list, and with neither the result is empty. The vector
    // returned is a copy made under the lock, so callers change siblings without holding it.
    MObject* parent = control.GetParantObject();
    if (auto* owner = dynamic_cast<MControl*>(parent)) {
        std::lock_guard lock(owner->ControlLock());
        return owner->GetControls();
    }
    if (PaintManager* manager = control.GetManager()) {
        std::lock_guard lock(manager->ControlLock());
        return manager->GetControls();
    }
    return {};
}

}  // namespace

// The control itself is skipped, so its own check stays. Each other member of the same class and
// group is unchecked and repainted, and the return value is how many were reset. Two empty group
// names compare equal and so form one group.
int ResetRadioGroup(MControl& control, const CString& group) {
    const wchar_t* cls = control.GetClassNameW();
    int count = 0;
    for (MControl* sibling : Siblings(control)) {
        if (sibling == &control || !sibling->IsClass(cls)) {
            continue;
        }
        // Matching the class name alone is not enough; the sibling must also be a RadioMember.
        auto* member = dynamic_cast<RadioMember*>(sibling);
        if (member == nullptr || member->GetGroupName() != group) {
            continue;
        }
        member->SetControlCheck(0);
        sibling->UpdateControl(0, 0);
        ++count;
    }
    return count;
}

// ---- MButton ----

MButton::MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible,
                 int enabled)
    : MControlFont(parent, id, rect, caption, visible, enabled, 1) {
    m_tabStop = 1;
    // A button created disabled starts in state 3, the disabled frame.
    m_state = enabled ? 0 : 3;
}

int MButton::SetIconImage(const wchar_t* file, int count) {
    // If the load fails, 0 is returned and nothing is repainted.
    if (!m_icon.Load(file, count)) {
        return 0;
    }
    // The cache is marked stale first, so the repaint rebuilds the states with the new icon.
    SetUpdate(0, 0);
    UpdateControl(1, 0);
    return 1;
}

void MButton::SetState(int state) {
    // The exchange repaints only when the state actually changes.
    if (m_state.exchange(state) != state) {
        UpdateControl(0, 0);
    }
}

// An empty rectangle means the whole slot. Otherwise r, given in the same coordinates as GetRect,
// is moved onto the slot. With the control at (100, 50), r at (110, 55) and the slot at (0, 30),
// the result starts at (10, 35).
CRect MButton::LocalRect(const CRect& r, const CRect& slot) const {
    if (r.IsRectEmpty()) {
        return slot;
    }
    const CRect own = GetRect();
    CRect local = r;
    local.OffsetRect(slot.left - own.left, slot.top - own.top);
    return local;
}

void MButton::RenderState(Graphics& g, int state, const CRect& slot) {
    if (ImgResInfo* info = GetImageInfo(); info != nullptr && info->image) {
        const int frames = std::max(1, GetImageCount());
        // A state past the image's frames uses the last frame. For example, a 2-frame image in
        // state 3 draws frame 1.
        const int frame = std::min(state, frames - 1);
        const int fw = info->image->GetWidth() / frames;
        MRender::DrawImageFrame(g, info->image.get(), slot, frame * fw, 0, fw,
                                info->image->GetHeight(), m_frameSize);
    }
    if (m_icon.Loaded()) {
        // Without an icon rectangle the icon is centred in the slot.
        const CRect iconRect = m_iconRect.IsRectEmpty()
                                   ? CRect(slot.left + (slot.Width() - m_icon.FrameWidth()) / 2,
                                           slot.top + (slot.Height() - m_icon.FrameHeight()) / 2,
                                           slot.left + (slot.Width() + m_icon.FrameWidth()) / 2,
                                           slot.top + (slot.Height() + m_icon.FrameHeight()) / 2)
                                   : LocalRect(m_iconRect, slot);
        m_icon.Draw(g, std::min(state, m_icon.Count() - 1), iconRect);
    }
    CRect text = LocalRect(m_textRect, slot);
    if (state == 2) {
        // The pressed state nudges the caption one pixel down and to the right.
        text.OffsetRect(1, 1);
    }
    g.DrawString(GetTitle(), text, MakeFont(), state == 3 ? kDisabledText : GetTextColor(),
                 Centred());
}

void MButton::DrawControl(HDC& hdc, CRect) {
    // All StateCount() states are drawn into slots, and CurrentSlot picks the one shown.
    DrawStates(*this, hdc, StateCount(), CurrentSlot(),
               [this](Graphics& g, int state, const CRect& slot) { RenderState(g, state, slot); });
}

int MButton::OnControlMouseMove(unsigned, CPoint point) {
    // Hover tracking is suspended while the button is disabled or m_pressedInside is set.
    if (!IsEnabled() || m_pressedInside) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    if (inside) {
        UseHandCursor();
    } else {
        UseArrowCursor();
    }
    const int before = m_state;
    SetState(inside ? 1 : 0);
    // OnHoverChanged fires only when hovering starts or stops. Moving off a pressed button (state
    // 2) does not fire it.
    if ((before == 1) != inside) {
        OnHoverChanged(inside);
    }
    return inside ? 1 : 0;
}

int MButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    UseHandCursor();
    // Hover ends before the pressed state, so hover feedback such as a balloon is dropped on a
    // press.
    if (m_state == 1) {
        OnHoverChanged(false);
    }
    SetState(2);
    SendMessageW(1, 0, 0);
    return 1;
}

int MButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    if (GetRect().PtInRect(point)) {
        // A release counts as a click only if the pressed state survived, so a press that began
        // elsewhere sends no code 2.
        const bool wasPressed = m_state == 2;
        SetState(1);
        if (wasPressed) {
            SendMessageW(2, 0, 0);
        }
        return 1;
    }
    // A release outside returns the button to rest without a click and returns 0.
    SetState(0);
    return 0;
}

int MButton::OnControlKeyDown(unsigned key, unsigned repeat, unsigned modifier) {
    if (!IsEnabled()) {
        return 0;
    }
    return MControlFont::OnControlKeyDown(key, repeat, modifier);
}

void MButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? 0 : 3;
}

// ---- CImageButton ----

void CImageButton::OnHoverChanged(bool hover) {
    const int mode = m_balloonMode;
    PaintManager* manager = GetManager();
    // With no balloon mode, or no manager, nothing is shown.
    if (mode == AIRBLADDER_MODE_NONE || manager == nullptr) {
        return;
    }
    if (!hover) {
        ShowAirBladder(manager, 0, GetControlID());
        return;
    }
    MAirBladder* balloon = GetAirBladder(manager);
    if (balloon == nullptr) {
        return;
    }
    const CRect r = GetRect();
    // The anchor is the left edge for the left mode and the right edge otherwise, at the vertical
    // middle, in screen coordinates.
    POINT anchor{mode == AIRBLADDER_MODE_LEFT ? r.left : r.right, (r.top + r.bottom) / 2};
    if (HWND hwnd = manager->GetPaintWnd()) {
        ClientToScreen(hwnd, &anchor);
    }
    // Type 1 opens to the right of the anchor, type 2 to its left.
    const AIRBLADDER_TYPE type =
        mode == AIRBLADDER_MODE_LEFT ? AIRBLADDER_RIGHT : AIRBLADDER_CENTER;
    if (type == AIRBLADDER_CENTER) {
        // The centre type is raised 15 pixels above the anchor.
        anchor.y -= 15;
    }
    balloon->SetAirBladderMsg(GetTitle().c_str(), anchor, type, static_cast<AIRBLADDER_MODE>(mode));
    SetAirBladderOwner(manager, GetControlID());
    ShowAirBladder(manager, 1, GetControlID());
}

// ---- LongPressButton ----

LongPressButton::LongPressButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                                 int visible, int enabled)
    : MButton(parent, id, rect, caption, visible, enabled) {
    m_runTimer = 1;
}

int LongPressButton::OnControlLButtonDown(unsigned flags, CPoint point) {
    const int result = MButton::OnControlLButtonDown(flags, point);
    // Only a press accepted by MButton starts the repeat clock and the timer.
    if (result != 0) {
        m_lastMs = NowMs();
        m_timerActive = 1;
        AddMTimer();
    }
    return result;
}

int LongPressButton::OnControlLButtonUp(unsigned flags, CPoint point) {
    // Repeats stop before the base release runs, so no code 32 can follow the click.
    m_timerActive = 0;
    return MButton::OnControlLButtonUp(flags, point);
}

int LongPressButton::OnControlTimer() {
    if (!m_timerActive || m_state != 2) {
        return 0;
    }
    const long long now = NowMs();
    // While the button is held, code 32 goes out whenever more than 300 ms have passed since the
    // last one. For example, from a press at 0, a tick at 250 sends nothing and a tick at 310
    // sends and restarts the count from 310.
    if (now - m_lastMs > 300) {
        m_lastMs = now;
        SendMessageW(32, 0, 0);
        return 1;
    }
    return 0;
}

// ---- CTextButton ----

CTextButton::CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                         int visible, int enabled)
    : MControlFont(parent, id, rect, caption, visible, enabled, 1),
      m_colors{0, 0, 0, kDisabledText} {
    m_tabStop = 1;
    // Colours stay 0 until SetTextButtonColor sets them and m_colorsSet, and defaults are used
    // until then.
    m_state = enabled ? 0 : 3;
}

void CTextButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
    m_colors[0] = normal.argb;
    m_colors[1] = hover.argb;
    m_colors[2] = pressed.argb;
    m_colors[3] = disabled.argb;
    m_colorsSet = true;
    SetUpdate(0, 0);
    UpdateControl(1, 0);
}

void CTextButton::DrawControl(HDC& hdc, CRect) {
    DrawStates(*this, hdc, 4, m_state, [this](Graphics& g, int state, const CRect& slot) {
        DWORD color;
        if (m_colorsSet) {
            // Custom colours are indexed by state. Without them, hover and pressed both use the
            // selection colour and disabled uses grey.
            color = m_colors[state];
        } else {
            const DWORD select = Manager::GetSelectColor().argb;
            const DWORD defaults[4] = {GetTextColor(), select, select, kDisabledText};
            color = defaults[state];
        }
        TextFormat f;
        f.hAlign = m_hAlign;
        f.vAlign = m_vAlign;
        g.DrawString(GetTitle(), slot, MakeFont(), color, f);
    });
}

int CTextButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled() || m_pressedInside) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    inside ? UseHandCursor() : UseArrowCursor();
    // A repaint happens only when the hover state flips.
    if (m_state.exchange(inside ? 1 : 0) != (inside ? 1 : 0)) {
        UpdateControl(0, 0);
    }
    return inside ? 1 : 0;
}

int CTextButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    m_state = 2;
    UpdateControl(0, 0);
    SendMessageW(1, 0, 0);
    return 1;
}

int CTextButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    const bool wasPressed = m_state == 2;
    m_state = inside ? 1 : 0;
    UpdateControl(0, 0);
    // Code 2 needs both a release inside and a state still pressed from this button's own press.
    if (inside && wasPressed) {
        SendMessageW(2, 0, 0);
    }
    return inside ? 1 : 0;
}

void CTextButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? 0 : 3;
}

// ---- CIconButton ----

CIconButton::CIconButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                         int visible, int enabled)
    : MButton(parent, id, rect, caption, visible, enabled) {
    m_hAlign = 1;
}

// Both rectangles are relative to the control. Only the cache is marked stale, so the change shows
// at the next repaint.
void CIconButton::SetTextRect(CRect text, CRect icon) {
    m_textRect = text;
    m_iconRect = icon;
    SetUpdate(0, 0);
}

void CIconButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
    m_colors[0] = normal.argb;
    m_colors[1] = hover.argb;
    m_colors[2] = pressed.argb;
    m_colors[3] = disabled.argb;
    SetUpdate(0, 0);
}

void CIconButton::RenderState(Graphics& g, int state, const CRect& slot) {
    if (ImgResInfo* info = GetImageInfo(); info != nullptr && info->image) {
        const int frames = std::max(1, GetImageCount());
        const int fw = info->image->GetWidth() / frames;
        MRender::DrawImageFrame(g, info->image.get(), slot, std::min(state, frames - 1) * fw, 0, fw,
                                info->image->GetHeight(), m_frameSize);
    }
    // Control-relative rectangles, moved onto the state's slot of the cached strip.
    const auto inSlot = [&slot](CRect r) {
        r.OffsetRect(slot.left, slot.top);
        return r;
    };
    CRect iconRect = inSlot(m_iconRect);
    if (m_iconRect.IsRectEmpty()) {
        // The default icon sits 6 pixels from the slot's left and is centred vertically. Its
        // height is capped at the slot height.
        const int size = std::min(m_icon.FrameHeight(), slot.Height());
        iconRect =
            CRect(slot.left + 6, slot.top + (slot.Height() - size) / 2,
                  slot.left + 6 + m_icon.FrameWidth(), slot.top + (slot.Height() + size) / 2);
    }
    m_icon.Draw(g, std::min(state, m_icon.Count() - 1), iconRect);
    // Without a text rectangle the caption starts 4 pixels right of the icon.
    CRect text = m_textRect.IsRectEmpty()
                     ? CRect(iconRect.right + 4, slot.top, slot.right, slot.bottom)
                     : inSlot(m_textRect);
    TextFormat f;
    f.hAlign = m_hAlign;
    f.vAlign = DT_VCENTER;
    g.DrawString(GetTitle(), text, MakeFont(), m_colors[state], f);
}

// ---- CTimerButton ----

CTimerButton::CTimerButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                           int visible, int enabled)
    : MButton(parent, id, rect, caption, visible, enabled) {
    m_hAlign = 1;
    m_frameSize = 4;
    m_runTimer = 1;
}

// A disabled button refuses with 0. The clock restarts even when stopping, but the timer is added
// only when starting.
int CTimerButton::SetRun(int run) {
    if (!IsEnabled()) {
        return 0;
    }
    m_running = run ? 1 : 0;
    m_startMs = NowMs();
    if (run) {
        AddMTimer();
    }
    UpdateControl(0, 0);
    return 1;
}

int CTimerButton::OnControlTimer() {
    if (!m_running) {
        return 0;
    }
    const long long elapsed = NowMs() - m_startMs;
    // Once kRunMs has passed, the run stops, repaints and reports code 2. After 800 ms each tick
    // also repaints, so the bar visibly shrinks.
    if (elapsed > kRunMs) {
        m_running = 0;
        UpdateControl(0, 0);
        SendMessageW(2, 0, 0);
        return 1;
    }
    if (elapsed > 800) {
        UpdateControl(0, 0);
    }
    return 1;
}

int CTimerButton::SetControlFocus(int focus) {
    // Focus is stored and repainted before the base handles it.
    m_hasFocus = focus;
    UpdateControl(0, 0);
    return MButton::SetControlFocus(focus);
}

void CTimerButton::DrawControl(HDC& hdc, CRect paint) {
    MButton::DrawControl(hdc, paint);
    if (!m_running || hdc == nullptr) {
        return;
    }
    // The remaining time as a bar along the bottom edge, shrinking towards the end of the run.
    const long long elapsed = std::clamp<long long>(NowMs() - m_startMs, 0, kRunMs);
    const CRect r = GetRect();
    const int width = static_cast<int>((r.Width() - 8) * (kRunMs - elapsed) / kRunMs);
    Graphics g(hdc);
    g.FillRect(CRect(r.left + 4, r.bottom - 4, r.left + 4 + width, r.bottom - 2),
               Manager::GetSelectColor().argb);
}

// ---- CHelpButton ----

CHelpButton::CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                         int visible, int enabled)
    : MButton(parent, id, rect, caption, visible, enabled) {
    m_frameCount = 1;
}

// Every state draws the image's first frame at its natural size, centred in the slot, with no
// caption.
void CHelpButton::RenderState(Graphics& g, int, const CRect& slot) {
    if (ImgResInfo* info = GetImageInfo(); info != nullptr && info->image) {
        const Image* image = info->image.get();
        const int fw = image->GetWidth() / std::max(1, GetImageCount());
        const int x = slot.left + (slot.Width() - fw) / 2;
        const int y = slot.top + (slot.Height() - image->GetHeight()) / 2;
        g.DrawImage(image, CRect(x, y, x + fw, y + image->GetHeight()), 0, 0, fw,
                    image->GetHeight());
    }
}

void CHelpButton::OnHoverChanged(bool hover) {
    PaintManager* manager = GetManager();
    if (manager == nullptr) {
        return;
    }
    if (!hover) {
        // The balloon is hidden only if this button owns it, so leaving this button never closes a
        // balloon shown by another control.
        if (GetAirBladderOwner(manager) == GetControlID()) {
            ShowAirBladder(manager, 0, GetControlID());
        }
        return;
    }
    MAirBladder* balloon = GetAirBladder(manager);
    if (balloon == nullptr) {
        return;
    }
    const CRect r = GetRect();
    // The anchor is 20 pixels right of the top-left corner.
    POINT anchor{r.left + 20, r.top};
    if (HWND hwnd = manager->GetPaintWnd()) {
        ClientToScreen(hwnd, &anchor);
    }
    balloon->SetAirBladderMsg(GetTitle().c_str(), anchor, AIRBLADDER_BESIDE, AIRBLADDER_MODE_RIGHT);
    SetAirBladderOwner(manager, GetControlID());
    ShowAirBladder(manager, 1, GetControlID());
}

// ---- check-type buttons ----

CheckTypeButton::CheckTypeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                                 int visible, int enabled)
    : MControlFont(parent, id, rect, caption, visible, enabled, 1) {
    // Eight states: 0 to 3 unchecked and 4 to 7 checked (rest, hover, pressed, disabled).
    m_frameCount = 8;
    m_vAlign = 4;
    m_textColor = 0xFFC8C8C8;
    m_state = enabled ? 0 : 3;
}

int CheckTypeButton::RestingState(bool inside) const {
    const bool checked = m_check != 0;
    // For example, checked with the pointer inside gives 5, and unchecked outside gives 0.
    return inside ? (checked ? 5 : 1) : (checked ? 4 : 0);
}

void CheckTypeButton::SetState(int state) {
    if (m_state.exchange(state) != state) {
        UpdateControl(0, 0);
    }
}

void CheckTypeButton::RenderState(Graphics& g, int state, const CRect& slot) {
    int boxWidth = 0;
    if (ImgResInfo* info = GetImageInfo(); info != nullptr && info->image) {
        const int frames = std::max(1, GetImageCount());
        const int fw = info->image->GetWidth() / frames;
        const int fh = info->image->GetHeight();
        const int y = slot.top + (slot.Height() - fh) / 2;
        g.DrawImage(info->image.get(), CRect(slot.left, y, slot.left + fw, y + fh),
                    std::min(state, frames - 1) * fw, 0, fw, fh);
        boxWidth = fw;
    }
    // The caption starts a third of the box width past the box.
    const CRect text(slot.left + boxWidth + (boxWidth > 0 ? std::max(4, boxWidth / 3) : 0),
                     slot.top, slot.right, slot.bottom);
    TextFormat f;
    f.hAlign = m_hAlign;
    f.vAlign = m_vAlign;
    const bool disabled = state == 3 || state == 7;
    g.DrawString(GetTitle(), text, MakeFont(), disabled ? kDisabledText : GetTextColor(), f);
}

void CheckTypeButton::DrawControl(HDC& hdc, CRect) {
    DrawStates(*this, hdc, 8, m_state,
               [this](Graphics& g, int state, const CRect& slot) { RenderState(g, state, slot); });
}

int CheckTypeButton::OnControlMouseMove(unsigned, CPoint point) {
    // While a press is held the pressed frame stays, whatever the pointer does.
    if (!IsEnabled() || m_pressing) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    inside ? UseHandCursor() : UseArrowCursor();
    SetState(RestingState(inside));
    return inside ? 1 : 0;
}

int CheckTypeButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    m_pressing = 1;
    // A press on a checked box shows state 6 and sets m_keyToggle, which the space key requires;
    // an unchecked box shows 2.
    if (m_check) {
        m_keyToggle = 1;
        SetState(6);
    } else {
        SetState(2);
    }
    return 1;
}

int CheckTypeButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    if (inside && m_pressing) {
        m_pressing = 0;
        // A radio click always checks and clears the rest of its group, so a click cannot uncheck
        // a radio. A check box toggles.
        if (IsRadio()) {
            m_check = 1;
            ResetRadioGroup(*this, Group());
        } else {
            m_check = m_check ? 0 : 1;
        }
        // After the click the button rests in the hover frame of its new check state.
        SetState(RestingState(true));
        SendMessageW(2, 0, 0);
        return 1;
    }
    // A release outside, or without a press, ends the press and returns to the matching resting
    // state.
    m_pressing = 0;
    SetState(RestingState(inside));
    return inside ? 1 : 0;
}

int CheckTypeButton::OnControlKeyDown(unsigned key, unsigned repeat, unsigned modifier) {
    if (!IsEnabled()) {
        return 0;
    }
    // The base handler runs first in every case. Space toggles only when unmodified and
    // m_keyToggle is set.
    const bool hotKey = MControlFont::OnControlKeyDown(key, repeat, modifier) != 0;
    const bool space = key == VK_SPACE && modifier == 0 && m_keyToggle;
    if (!hotKey && !space) {
        return 0;
    }
    if (IsRadio()) {
        m_check = 1;
        ResetRadioGroup(*this, Group());
    } else {
        m_check = m_check ? 0 : 1;
    }
    SetState(m_check ? 4 : 0);
    // A key toggle reports code 7 with the new check value, not code 2.
    SendMessageW(7, 0, m_check);
    return 1;
}

void CheckTypeButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // The state is one of 0, 4, 3 or 7, depending on enabled and checked.
    m_state = enabled ? (m_check ? 4 : 0) : (m_check ? 7 : 3);
}

int CheckTypeButton::SetCheck(int check) {
    if (!IsEnabled()) {
        // A disabled button ignores the call and returns its current check.
        return m_check;
    }
    check = check ? 1 : 0;
    const int before = m_check.exchange(check);
    m_state = check ? 4 : 0;
    // Any real change on a radio resets the other group members.
    if (IsRadio() && before != check) {
        ResetRadioGroup(*this, Group());
    }
    // The state is updated either way, but a hidden button is not repainted.
    if (IsVisible()) {
        UpdateControl(0, 0);
    }
    return m_check;
}

void CRadioButton::SetGroupName(const wchar_t* name) {
    // The name is read under this lock when other controls run ResetRadioGroup. A null name
    // becomes empty.
    std::lock_guard lock(m_groupLock);
    m_group = name != nullptr ? name : L"";
}

CString CRadioButton::GetGroupName() const {
    std::lock_guard lock(m_groupLock);
    return m_group;
}

// Check and state are set with no repaint and no message; ResetRadioGroup repaints the member
// afterwards.
void CRadioButton::SetControlCheck(int check) {
    m_check = check ? 1 : 0;
    m_state = check ? 4 : 0;
}

int CRadioButton::ResetGroupCheck() {
    return ResetRadioGroup(*this, GetGroupName());
}

// ---- TextCheckButton ----

TextCheckButton::TextCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* caption,
                                 int visible, int enabled)
    : CheckTypeButton(parent, id, rect, caption, visible, enabled) {}

void TextCheckButton::SetTextButtonColor(Color normal, Color hover, Color disabled) {
    m_normal = normal.argb;
    m_hover = hover.argb;
    m_disabled = disabled.argb;
    SetUpdate(0, 0);
}

void TextCheckButton::RenderState(Graphics& g, int state, const CRect& slot) {
    DWORD color = m_normal;
    if (state == 3 || state == 7) {
        color = m_disabled;
    } else if (state != 0 && state != 2) {
        color = m_hover;  // hover, and every checked state
    }
    TextFormat f;
    f.hAlign = m_hAlign;
    f.vAlign = m_vAlign;
    g.DrawString(GetTitle(), slot, MakeFont(), color, f);
}

// ---- CSwitchButton ----

CSwitchButton::CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {}

int CSwitchButton::SetImage(const wchar_t* track, const wchar_t* knob, int count) {
    // Both pictures are attempted, and 1 is returned only if both load. The repaint happens either
    // way.
    const bool a = m_track.Load(track, count);
    const bool b = m_knob.Load(knob, count);
    SetUpdate(0, 0);
    UpdateControl(1, 0);
    return a && b ? 1 : 0;
}

int CSwitchButton::SetCheck(int check) {
    m_check = check ? 1 : 0;
    SetUpdate(0, 0);
    UpdateControl(1, 0);
    return m_check;
}

void CSwitchButton::DrawControl(HDC& hdc, CRect) {
    // The drawing is rebuilt only when BeginCachedDraw asks for it, but EndCachedDraw always runs
    // to put the result on screen.
    if (BeginCachedDraw(hdc)) {
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        const CRect local(0, 0, r.Width(), r.Height());
        const int frame = m_check ? 1 : 0;
        if (m_track.Loaded()) {
            const int tw = m_track.FrameWidth();
            const int th = m_track.FrameHeight();
            const CRect track((local.Width() - tw) / 2, (local.Height() - th) / 2,
                              (local.Width() + tw) / 2, (local.Height() + th) / 2);
            m_track.Draw(g, std::min(frame, m_track.Count() - 1), track);
            if (m_knob.Loaded()) {
                const int kw = m_knob.FrameWidth();
                const int kh = m_knob.FrameHeight();
                // The knob is inset by half the height difference. For example, a 24-high track
                // and an 18-high knob give a margin of 3, with the knob at the right end when
                // checked.
                const int margin = (th - kh) / 2;
                const int x = m_check ? track.right - margin - kw : track.left + margin;
                m_knob.DrawAt(g, std::min(frame, m_knob.Count() - 1), x, track.top + margin);
            }
        } else {
            // Without a track picture, a pill with radius half the height is drawn, filled with
            // the selection colour when checked.
            g.RoundRect(1, 1, static_cast<float>(local.Width() - 2),
                        static_cast<float>(local.Height() - 2),
                        static_cast<float>(local.Height() / 2 - 1), 0xFF606060, 1, true,
                        m_check ? Manager::GetSelectColor().argb : 0xFF3A3A3A);
        }
        if (!IsEnabled()) {
            // A disabled switch is dimmed by a translucent dark overlay.
            g.FillRect(local, 0x80101010);
        }
    }
    EndCachedDraw(hdc);
}

int CSwitchButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    inside ? UseHandCursor() : UseArrowCursor();
    return inside ? 1 : 0;
}

int CSwitchButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    m_pressing = 1;
    return 1;
}

int CSwitchButton::OnControlLButtonUp(unsigned, CPoint point) {
    // The exchange clears the press on every release. A click also needs the switch to be enabled
    // and the pointer inside.
    const bool click = m_pressing.exchange(0) != 0 && IsEnabled() && GetRect().PtInRect(point);
    if (!click) {
        return 0;
    }
    SetCheck(m_check ? 0 : 1);
    // The new check value goes out with code 2.
    SendMessageW(2, 0, m_check);
    return 1;
}

// ---- MButton2, MButton3 ----

MButton2::MButton2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {}

void MButton2::SetGroupName(const wchar_t* name) {
    std::lock_guard lock(m_groupLock);
    m_group = name != nullptr ? name : L"";
}

CString MButton2::GetGroupName() const {
    std::lock_guard lock(m_groupLock);
    return m_group;
}

void MButton2::SetControlCheck(int check) {
    // Check is set without a repaint, and the state returns to rest or disabled.
    m_check = check ? 1 : 0;
    m_state = IsEnabled() ? 0 : 3;
}

int MButton2::ResetGroupCheck() {
    return ResetRadioGroup(*this, GetGroupName());
}

int MButton2::SetCheck(int check) {
    if (!IsEnabled()) {
        return m_check;
    }
    const int before = m_check.exchange(check ? 1 : 0);
    // Checking clears the others in the group, but unchecking leaves them alone.
    if (before != m_check) {
        if (m_check) {
            ResetGroupCheck();
        }
        UpdateControl(0, 0);
    }
    return m_check;
}

int MButton2::OnControlMouseMove(unsigned flags, CPoint point) {
    return MButton::OnControlMouseMove(flags, point);
}

int MButton2::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    // A click always checks, never unchecks, and clears the rest of the group before the repaint.
    const bool click = inside && m_state == 2;
    if (click) {
        m_check = 1;
        ResetGroupCheck();
    }
    SetState(inside ? 1 : 0);
    UpdateControl(0, 0);
    if (click) {
        SendMessageW(2, 0, 0);
    }
    return inside ? 1 : 0;
}

void MButton2::SetControlEnabled(int enabled) {
    MButton::SetControlEnabled(enabled);
}

int MButton2::CurrentSlot() const {
    // Checked buttons use slots 4 to 7. For example, checked and hovered gives 5.
    return m_state + (m_check ? 4 : 0);
}

void MButton2::RenderState(Graphics& g, int state, const CRect& slot) {
    // Slots 0..3 unchecked, 4..7 checked: a checked button shows the pressed frame at rest.
    MButton::RenderState(g, state >= 4 ? (state == 7 ? 3 : 2) : state, slot);
}

MButton3::MButton3(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {}

int MButton3::SetCheck(int check) {
    // Unlike MButton2 and the check-type buttons, this applies even while disabled, and it resets
    // no group.
    if (m_check.exchange(check ? 1 : 0) != (check ? 1 : 0)) {
        UpdateControl(0, 0);
    }
    return m_check;
}

int MButton3::OnControlMouseMove(unsigned flags, CPoint point) {
    return MButton::OnControlMouseMove(flags, point);
}

int MButton3::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const bool inside = GetRect().PtInRect(point);
    const bool click = inside && m_state == 2;
    if (click) {
        // Each click toggles the check, and code 2 reports the new value.
        m_check = m_check ? 0 : 1;
    }
    SetState(inside ? 1 : 0);
    UpdateControl(0, 0);
    if (click) {
        SendMessageW(2, 0, m_check);
    }
    return inside ? 1 : 0;
}

void MButton3::SetControlEnabled(int enabled) {
    MButton::SetControlEnabled(enabled);
}

int MButton3::CurrentSlot() const {
    return m_state + (m_check ? 4 : 0);
}

void MButton3::RenderState(Graphics& g, int state, const CRect& slot) {
    // Slots 4 to 6 draw MButton's pressed frame and 7 its disabled frame.
    MButton::RenderState(g, state >= 4 ? (state == 7 ? 3 : 2) : state, slot);
}

}  // namespace DUI

namespace {
// Registration in both the window and the container factories.
constexpr unsigned kBoth = DUI::kWindowFactory | DUI::kContainerFactory;
}  // namespace

// The last four registrations force enabled to 1 and use one factory only. CSwitchButton takes no
// caption.
TESSEL_REGISTER_CONTROL(MButton, L"MButton", kBoth, new DUI::MButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CImageButton, L"CImageButton", kBoth,
                        new DUI::CImageButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CTextButton, L"CTextButton", kBoth, new DUI::CTextButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CCheckButton, L"CCheckButton", kBoth,
                        new DUI::CCheckButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CRadioButton, L"CRadioButton", kBoth,
                        new DUI::CRadioButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CSelectButton, L"CSelectButton", kBoth,
                        new DUI::CSelectButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CSwitchButton, L"CSwitchButton", kBoth,
                        new DUI::CSwitchButton(p, id, r, v, e))
TESSEL_REGISTER_CONTROL(CIconButton, L"CIconButton", kBoth, new DUI::CIconButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CTimerButton, L"CTimerButton", kBoth,
                        new DUI::CTimerButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(CHelpButton, L"CHelpButton", kBoth, new DUI::CHelpButton(p, id, r, t, v, e))
TESSEL_REGISTER_CONTROL(TextCheckButton, L"TextCheckButton", DUI::kWindowFactory,
                        new DUI::TextCheckButton(p, id, r, t, v, 1))
TESSEL_REGISTER_CONTROL(LongPressButton, L"LongPressButton", DUI::kContainerFactory,
                        new DUI::LongPressButton(p, id, r, t, v, 1))
TESSEL_REGISTER_CONTROL(MButton2, L"MButton2", DUI::kContainerFactory,
                        new DUI::MButton2(p, id, r, v, 1))
TESSEL_REGISTER_CONTROL(MButton3, L"MButton3", DUI::kContainerFactory,
                        new DUI::MButton3(p, id, r, v, 1))
