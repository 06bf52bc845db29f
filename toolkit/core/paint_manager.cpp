/*
 * Owns one native window's retained controls and routes its input, timers and repaint requests to
 * them. Controls live in two ordered lists, areas and controls, each behind its own mutex. List
 * order is the paint order, and a later entry counts as on top for hit tests and sibling repaints.
 * OnWindowMessage offers each message to every control first, then updates the shared hover,
 * focus, press and capture state that the mouse and key handlers read. Repaint requests are queued
 * under their own lock and resolved on the window thread by ApplyPendingUpdates before each Paint.
 */
#include "tessel/core/paint_manager.h"

#include <algorithm>

#include "tessel/core/control_factory.h"
#include "tessel/core/manager.h"
#include "tessel/core/mwindow.h"
#include "tessel/core/tooltip_window.h"
#include "tessel/platform/fonts.h"
#include "tessel/platform/image_io.h"
#include "tessel/platform/resources.h"
#include "tessel/platform/text.h"
#include "tessel/platform/window.h"

namespace DUI {
namespace {

// The manager's own native timers.
constexpr unsigned kCaretTimer = 6553;
// OnTimer checks these ids itself before it looks up the per-control timer table.
constexpr unsigned kSelfStopTimer = 66;
constexpr unsigned kFadeTimer = 88;
constexpr unsigned kProgressTimer = 99;

// Folds the held modifier keys into one code. Alt gives 18, Shift gives 16 only when Alt is up,
// and Control is ORed in as 17. So Control alone gives 17, Shift with Control gives 16|17 = 17,
// and Alt with Control gives 18|17 = 19. PreTranslateMessage treats only 0 as plain Tab and only
// 16 as Shift-Tab.
unsigned ModifierCode() {
    unsigned code = 0;
    if ((GetKeyState(VK_MENU) & 0x8000) != 0) {
        code = 18;
    } else if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) {
        code = 16;
    }
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        code |= 17;
    }
    return code;
}

}  // namespace

PaintManager::PaintManager() = default;

PaintManager::~PaintManager() {
    // Timer callbacks call into this object: stop them while it is still whole.
    CMTimer::KillTimer();
    // DestroyData does nothing if Init never ran or WM_NCDESTROY already ran it, so the lists are
    // emptied at most once.
    DestroyData();
    m_tooltip.reset();
    // The manager owns the drag bitmap; HandleButtonDown deletes the old one before storing each
    // new one.
    delete m_dragBitmap;
}

void PaintManager::Init(HWND hwnd, MWindow* dialog) {
    m_hwnd = hwnd;
    m_dialog = dialog;
    // Font paths are relative to the executable folder; a file that fails to register makes
    // AddTempFont return null, and that family is simply not listed.
    const CString fontFolder = Manager::GetExeFolder() + L"font/";
    AddTempFont(L"Open Sans", (fontFolder + L"OpenSans-Regular.ttf").c_str());
    AddTempFont(L"Open Sans Semibold", (fontFolder + L"OpenSans-Semibold.ttf").c_str());
    m_initialised = 1;
    SetScrollResID(102, 101);
    AddGDITempFont(kFontResource, L"TTF");
    // A null window is accepted; GetClientRect then falls back to the cached m_client, which keeps
    // its default.
    if (hwnd != nullptr) {
        RECT client;
        ::DUI::GetClientRect(hwnd, &client);
        SetClientRect(client);
    }
}

void PaintManager::DestroyData() {
    if (!m_initialised) {
        return;
    }
    m_initialised = 0;
    {
        // Paint, DrawBackground and LoadBKImage use the background image and frame surface under
        // this same lock.
        std::lock_guard lock(m_backLock);
        m_backImage.reset();
        m_frame.reset();
    }
    // Timers stop before the control lists are emptied, so no tick reaches a deleted control.
    KillMTimer();
    ClearTimers();
    ClearAreaControls();
    ClearControls();
    // The image cache and fonts go after the controls, which hold pointers into the cache.
    ClearImgResInfo();
    ClearTempFont();
    if (m_tooltip) {
        m_tooltip->Destroy();
    }
    m_hover = nullptr;
    m_focus = nullptr;
}

// ---- factory and lists ----

MControl* PaintManager::CreateControl(unsigned kind, MObject* parent, const wchar_t* className,
                                      unsigned id, CRect rect, const wchar_t* title, int visible,
                                      int enabled) {
    // An unknown class name, or a creator that returns null, yields null and nothing is listed.
    // Kind 0 appends to the areas and kind 1 to the controls. Any other kind returns the control
    // with its manager set but in neither list, so the caller keeps ownership.
    const ControlCreator creator = FindControlClass(className, kWindowFactory);
    if (creator == nullptr) {
        return nullptr;
    }
    MControl* control = creator(parent, id, rect, title, visible, enabled);
    if (control == nullptr) {
        return nullptr;
    }
    control->SetManager(this);
    if (kind == 0) {
        std::lock_guard lock(m_areaLock);
        m_areas.push_back(control);
    } else if (kind == 1) {
        std::lock_guard lock(m_controlLock);
        m_controls.push_back(control);
    }
    return control;
}

MControl* PaintManager::CreateArea(MObject* parent, const wchar_t* className, unsigned id,
                                   CRect rect, const wchar_t* title, int visible, int enabled) {
    return CreateControl(0, parent, className, id, rect, title, visible, enabled);
}

MControl* PaintManager::CreateControl(MObject* parent, const wchar_t* className, unsigned id,
                                      CRect rect, const wchar_t* title, int visible, int enabled) {
    return CreateControl(1, parent, className, id, rect, title, visible, enabled);
}

// Unlike CreateControl, any kind other than 0 goes to the control list. Once listed, the control
// is deleted by ClearControls or ClearAreaControls.
void PaintManager::AddControl(MControl* control, unsigned kind) {
    if (control == nullptr) {
        return;
    }
    control->SetManager(this);
    if (kind == 0) {
        std::lock_guard lock(m_areaLock);
        m_areas.push_back(control);
    } else {
        std::lock_guard lock(m_controlLock);
        m_controls.push_back(control);
    }
}

// Searches top-level controls before areas, in list order. Each entry's own id is checked, then
// whatever its GetControl finds beneath it. The first match wins, so a duplicate id resolves to
// the earliest control. The control lock is released before the area lock is taken, so the two are
// never held together here.
MControl* PaintManager::GetControl(unsigned id) {
    {
        std::lock_guard lock(m_controlLock);
        for (MControl* c : m_controls) {
            if (c->GetControlID() == id) {
                return c;
            }
            if (MControl* found = c->GetControl(id)) {
                return found;
            }
        }
    }
    std::lock_guard lock(m_areaLock);
    for (MControl* c : m_areas) {
        if (c->GetControlID() == id) {
            return c;
        }
        if (MControl* found = c->GetControl(id)) {
            return found;
        }
    }
    return nullptr;
}

// Focus is dropped first, so the control hears it lost focus while it still exists. Only the
// control list is searched. A match is erased under the lock and deleted after the lock is
// released; a control in neither list is left untouched. Returns 0 in every case.
int PaintManager::RemoveControl(MControl* control) {
    if (control == nullptr) {
        return 0;
    }
    if (m_focus == control) {
        control->SetControlFocus(0);
        m_focus = nullptr;
    }
    MControl* doomed = nullptr;
    {
        std::lock_guard lock(m_controlLock);
        const auto it = std::find(m_controls.begin(), m_controls.end(), control);
        if (it != m_controls.end()) {
            doomed = *it;
            m_controls.erase(it);
        }
    }
    delete doomed;
    return 0;
}

// Swaps the list out under the lock and deletes outside it. Destructors therefore run without
// m_controlLock held, and any code walking the list meanwhile sees it empty.
void PaintManager::ClearControls() {
    std::vector<MControl*> list;
    {
        std::lock_guard lock(m_controlLock);
        list.swap(m_controls);
    }
    // Hover and focus are cleared before the deletions, so no handler can reach a deleted control
    // through them.
    m_hover = nullptr;
    m_focus = nullptr;
    for (MControl* c : list) {
        delete c;
    }
}

void PaintManager::ClearAreaControls() {
    std::vector<MControl*> list;
    {
        std::lock_guard lock(m_areaLock);
        list.swap(m_areas);
    }
    for (MControl* c : list) {
        delete c;
    }
}

// Drops every reference the manager keeps to a control that is going away. Hover and focus are
// reset only if they still point at it; the compare-exchange leaves another control in place. Its
// fast-timer registration and native timers are removed too. The control itself stays in whichever
// list holds it.
void PaintManager::ForgetControl(MControl* control) {
    MControl* expected = control;
    m_hover.compare_exchange_strong(expected, nullptr);
    expected = control;
    m_focus.compare_exchange_strong(expected, nullptr);
    DeleteTimer(control);
    KillTimer(control);
    // Id 0 is skipped because 0 is what ClearTooltip stores for no owner.
    if (m_tooltipOwner == control->GetControlID() && control->GetControlID() != 0) {
        // The tooltip stays until the pointer moves on; only its owner record goes.
        m_tooltipOwner = 0;
    }
}

// ---- repaint requests ----

void PaintManager::MarkLaterSiblings(const CRect& rect, MControl* control, CRect& region) {
    // Marks every later entry in paint order (areas first, then controls) that is visible and
    // overlaps rect, and widens region to cover it. passed carries over from the areas into the
    // controls, so when control is an area every overlapping control is marked too. If control is
    // null or in neither list, nothing is marked. Example: with rect (0,0,50,50) and a later
    // control at (40,40,100,100), region grows to (0,0,100,100).
    bool passed = false;
    {
        std::lock_guard lock(m_areaLock);
        for (MControl* c : m_areas) {
            if (c == control) {
                passed = true;
                continue;
            }
            if (passed && c->IsVisible() && c->GetRect().Intersects(rect)) {
                region.UnionRect(region, c->GetRect());
                c->SetUpdate(0, m_backBorder);
            }
        }
    }
    std::lock_guard lock(m_controlLock);
    for (MControl* c : m_controls) {
        if (c == control) {
            passed = true;
            continue;
        }
        if (passed && c->IsVisible() && c->GetRect().Intersects(rect)) {
            region.UnionRect(region, c->GetRect());
            c->SetUpdate(0, m_backBorder);
        }
    }
}

// A nonzero flag marks the control itself dirty at once. Without a window nothing happens and 0 is
// returned. Before Init or after DestroyData the request only invalidates, with no later-sibling
// pass. Layered windows always invalidate and erase the whole client area, because Paint redraws
// the full frame for them. Returns 1 once an invalidate was issued.
long PaintManager::OnControlUpdate(CRect rect, int flag, MControl* control) {
    if (flag != 0 && control != nullptr) {
        control->SetUpdate(0, m_backBorder);
    }
    HWND hwnd = m_hwnd;
    if (hwnd == nullptr) {
        return 0;
    }
    if (m_initialised) {
        // Later overlapping siblings are found when the window thread next paints, not here:
        // requests come from inside dispatch walks that hold a container's lock (and from the
        // worker and timer threads), and taking the window's list locks under those would
        // invert the window-then-container lock order.
        std::lock_guard lock(m_pendingLock);
        m_pending.push_back(PendingUpdate{rect, control});
    }
    if (m_layered) {
        ::DUI::InvalidateRect(hwnd, nullptr, true);
    } else {
        ::DUI::InvalidateRect(hwnd, &rect, false);
    }
    return 1;
}

// Runs on the window thread at the start of Paint. Swapping the queue out keeps m_pendingLock from
// being held while MarkLaterSiblings takes the area and control locks. Each request's rectangle
// grows to cover later overlapping siblings, and the wider region is invalidated so the coming
// BeginPaint includes it. Layered windows skip this, since they were already invalidated whole.
void PaintManager::ApplyPendingUpdates() {
    std::vector<PendingUpdate> pending;
    {
        std::lock_guard lock(m_pendingLock);
        pending.swap(m_pending);
    }
    HWND hwnd = m_hwnd;
    for (const auto& update : pending) {
        CRect region = update.rect;
        MarkLaterSiblings(update.rect, const_cast<MControl*>(update.control), region);
        if (hwnd != nullptr && !m_layered) {
            ::DUI::InvalidateRect(hwnd, &region, false);
        }
    }
}

// ---- routing ----

long PaintManager::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
    {
        // Each top-level control sees the message first, in list order. The first that returns
        // nonzero consumes it, and the manager returns 0 without its own handling of that message.
        std::lock_guard lock(m_controlLock);
        for (MControl* c : m_controls) {
            if (c->OnWindowMessage(msg, wParam, lParam) != 0) {
                return 0;
            }
        }
    }
    // Decoded for every message but meaningful only for the client-coordinate mouse messages;
    // HandleWheel converts its own screen coordinates.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (msg) {
        case WM_CREATE:
        case WM_DESTROY:
        case WM_SIZE:
        case WM_CHAR:
        case WM_RBUTTONDBLCLK:
        case WM_MOUSEHOVER:
            return 1;
        // Controls and timers are released while the window still exists; the later destructor
        // call then finds m_initialised cleared.
        case WM_NCDESTROY:
            DestroyData();
            return 1;
        case WM_PAINT:
            return Paint();
        case WM_GETMINMAXINFO:
            HandleMinMax(reinterpret_cast<MINMAXINFO*>(lParam));
            return 1;
        case WM_NCACTIVATE:
            // wParam 0 means the window is becoming inactive, which resets hover, press and
            // capture state.
            if (wParam == 0) {
                HandleDeactivate();
            }
            return 1;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            HandleKeyDown(wParam);
            return 1;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return 0;
        // The notification is reflected back to the child native window with OCM_BASE added, so
        // the child handles its own command and colour messages.
        case WM_COMMAND:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            auto child = reinterpret_cast<HWND>(lParam);
            if (child != nullptr && IsWindow(child)) {
                return ::DUI::SendMessageW(child, msg + OCM_BASE, wParam, lParam);
            }
            return 0;
        }
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_MOUSEMOVE:
            HandleMouseMove(point, wParam);
            return 1;
        case WM_LBUTTONDOWN:
            HandleButtonDown(point, wParam, false);
            return 1;
        case WM_LBUTTONUP:
            HandleButtonUp(point, wParam, false);
            return 1;
        case WM_LBUTTONDBLCLK:
            HandleDblClk(point, wParam, false);
            return 1;
        case WM_RBUTTONDOWN:
            HandleButtonDown(point, wParam, true);
            return 1;
        case WM_RBUTTONUP:
            HandleButtonUp(point, wParam, true);
            return 1;
        case WM_MOUSEWHEEL:
            return HandleWheel(wParam, lParam);
        case WM_MOUSELEAVE:
            HandleLeave();
            return 1;
        default:
            return 0;
    }
}

// Checks run in this order. Hover and leave tracking is requested once per entry into the window.
// Small moves are held back while a drag is armed. Moves keep going to the current hover control
// while the pointer stays on it and no later control covers it. Otherwise the pointer is
// hit-tested again. During a press the hover is kept, so the pressed control still gets the
// release.
void PaintManager::HandleMouseMove(CPoint point, unsigned flags) {
    HWND hwnd = m_hwnd;
    if (!m_tracking && hwnd != nullptr) {
        // m_tracking stays set until WM_MOUSELEAVE or deactivation clears it, so tracking is
        // requested once per entry.
        TrackMouseEvent(hwnd, TME_HOVER | TME_LEAVE, 400);
        m_tracking = 1;
    }
    if (m_dragArmed && (flags & MK_LBUTTON) != 0) {
        // An OLE drag starts unless the pointer moved more than 2 pixels in both axes since the
        // previous such move; the drag itself comes with the drop-target support.
        const bool jumped =
            std::abs(point.x - m_lastDragPoint.x) > 2 && std::abs(point.y - m_lastDragPoint.y) > 2;
        m_lastDragPoint = point;
        if (!jumped) {
            return;
        }
    }
    MControl* hover = m_hover;
    if (hover != nullptr && hover->PtInRect(point) && hover->OnCheckMouseResponse(flags, point) &&
        m_tracking && !CoveredAt(hover, point)) {
        hover->OnMouseMove(flags, point);
        return;
    }
    // Leaving the hovered control hides any tooltip before a new hover is picked.
    ClearTooltip();
    if (m_pressing) {
        return;
    }
    if (!m_tracking) {
        m_hover = nullptr;
        return;
    }
    // Every control receives the move so each can drop its own hot state. The last responsive
    // control under the pointer in list order becomes hover, which is the topmost one in paint
    // order. If none matches, hover becomes null.
    MControl* found = nullptr;
    std::lock_guard lock(m_controlLock);
    for (MControl* c : m_controls) {
        c->OnMouseMove(flags, point);
        if (c->PtInRect(point) && c->GetRresponse()) {
            found = c;
        }
    }
    m_hover = found;
}

bool PaintManager::CoveredAt(MControl* hover, CPoint point) {
    // A control shown above the hovered one (a list that appears over a full-window container)
    // takes the pointer as soon as the pointer moves over it, not only after leaving the one
    // below.
    std::lock_guard lock(m_controlLock);
    // Only controls after hover in the list count as above it; if hover is not in the list,
    // nothing covers it.
    bool above = false;
    for (MControl* c : m_controls) {
        if (c == hover) {
            above = true;
        } else if (above && c->PtInRect(point) && c->GetRresponse()) {
            return true;
        }
    }
    return false;
}

// Focus leaves any control other than the hovered one before the press is delivered. A press on
// the hovered control makes it the focus and sets m_pressing, so later moves stay with it. The
// mouse is then captured unless it already is and the hover, which the handler may have changed,
// refuses the point. A left press elsewhere inside the caption rectangle, with window dragging on,
// starts the system caption drag.
void PaintManager::HandleButtonDown(CPoint point, unsigned flags, bool right) {
    if (!right) {
        m_dblClkSeen = 0;
    } else {
        m_rightPressing = 1;
    }
    MControl* hover = m_hover;
    if (MControl* focus = m_focus; focus != nullptr && focus != hover) {
        focus->SetControlFocus(0);
        m_focus = nullptr;
    }
    if (hover != nullptr && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(point) &&
        hover->OnCheckMouseResponse(flags, point)) {
        // Only a left press on an enabled drag source arms a drag; the previous drag bitmap is
        // freed and replaced by the control's.
        if (!right && hover->IsDragDrop() && hover->IsEnabled()) {
            m_dragArmed = 1;
            delete m_dragBitmap;
            m_dragBitmap = hover->GetControlDropBitmap();
        }
        m_pressing = 1;
        m_focus = hover;
        const int result =
            right ? hover->OnRButtonDown(flags, point) : hover->OnLButtonDown(flags, point);
        MControl* now = m_hover;
        if (!m_captured && (now == nullptr || now->OnCheckMouseResponse(flags, point))) {
            SetCapture();
        }
        (void)result;
        return;
    }
    // Capture is released before the synthetic caption click so the system move loop can take the
    // mouse.
    if (!right && m_windowDrag && GetCaptionRect().PtInRect(point)) {
        ReleaseCapture();
        if (HWND hwnd = m_hwnd) {
            ::DUI::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        }
    }
}

// Capture, press and drag state are reset on every release, even with no hover. The hovered
// control gets the release wherever the pointer is, since the press kept it as hover. If the
// release lands outside it, hover is cleared so the next move hit-tests afresh.
void PaintManager::HandleButtonUp(CPoint point, unsigned flags, bool right) {
    if (m_captured) {
        ReleaseCapture();
    }
    m_pressing = 0;
    m_dragArmed = 0;
    if (right) {
        m_rightPressing = 0;
    }
    MControl* hover = m_hover;
    if (hover != nullptr && hover->IsVisible() && hover->GetRresponse()) {
        const bool inside = hover->PtInRect(point) != 0;
        if (right) {
            hover->OnRButtonUp(flags, point);
        } else {
            hover->OnLButtonUp(flags, point);
        }
        if (!inside) {
            m_hover = nullptr;
        }
    }
    if (!right) {
        m_dblClkSeen = 0;
    }
}

// m_dblClkSeen is set here and reset by the next left press or left release. Hover is dropped if
// the point lies outside the control that got the double-click.
void PaintManager::HandleDblClk(CPoint point, unsigned flags, bool right) {
    m_dblClkSeen = 1;
    MControl* hover = m_hover;
    if (hover != nullptr && hover->IsVisible() && hover->GetRresponse()) {
        if (right) {
            hover->OnRButtonDblClk(flags, point);
        } else {
            hover->OnLButtonDblClk(flags, point);
        }
        if (!hover->PtInRect(point)) {
            m_hover = nullptr;
        }
    }
}

// Wheel positions arrive in screen coordinates and are converted to client ones. Each whole notch
// is offered separately, first to the hover control, then to top-level controls in order until one
// accepts. A negative delta gives direction 1 and a positive one direction 0. Example: a delta of
// -240 is -2 steps, so two calls with direction 1. A delta smaller than WHEEL_DELTA gives 0 steps
// and nothing scrolls. Returns 1 if any notch was accepted.
int PaintManager::HandleWheel(unsigned wParam, long lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (HWND hwnd = m_hwnd) {
        ::DUI::ScreenToClient(hwnd, &screen);
    }
    const CPoint point(screen);
    const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    const unsigned direction = steps <= 0 ? 1 : 0;
    int taken = 0;
    for (int i = 0; i < std::abs(steps); ++i) {
        MControl* hover = m_hover;
        if (hover != nullptr && hover->OnScroll(1, direction, point) != 0) {
            taken = 1;
            continue;
        }
        std::lock_guard lock(m_controlLock);
        for (MControl* c : m_controls) {
            if (c->OnScroll(1, direction, point) != 0) {
                taken = 1;
                break;
            }
        }
    }
    return taken;
}

// While a button is held, the hover control is kept so its release still arrives. Otherwise it
// gets a move at (-1,-1), off the window, so it drops its hot state.
void PaintManager::HandleLeave() {
    ClearTooltip();
    m_tracking = 0;
    if (!m_pressing) {
        if (MControl* hover = m_hover) {
            hover->OnMouseMove(0, CPoint(-1, -1));
        }
        m_hover = nullptr;
    }
    m_pressing = 0;
}

// A press cut short by deactivation ends with a left release at (-1,-1), so the pressed control
// does not stay down. Without a press, the hover control gets a move to that off-window point
// instead. The whole window is then invalidated.
void PaintManager::HandleDeactivate() {
    m_tracking = 0;
    m_captured = 0;
    m_dblClkSeen = 0;
    MControl* hover = m_hover;
    if (m_pressing) {
        m_pressing = 0;
        if (hover != nullptr) {
            hover->OnLButtonUp(0, CPoint(-1, -1));
        }
    } else if (hover != nullptr) {
        hover->OnMouseMove(0, CPoint(-1, -1));
    }
    m_hover = nullptr;
    if (HWND hwnd = m_hwnd) {
        if (m_layered) {
            ::DUI::InvalidateRect(hwnd, nullptr, true);
        } else {
            ::DUI::InvalidateRect(hwnd, nullptr, false);
        }
    }
}

// Keys go to the hover control first, then to top-level controls in order until one returns
// nonzero; the modifier is the ModifierCode value.
void PaintManager::HandleKeyDown(unsigned key) {
    const unsigned modifier = ModifierCode();
    MControl* hover = m_hover;
    if (hover != nullptr && hover->OnKeyDown(key, 1, modifier) != 0) {
        return;
    }
    std::lock_guard lock(m_controlLock);
    for (MControl* c : m_controls) {
        if (c->OnKeyDown(key, 1, modifier) != 0) {
            return;
        }
    }
}

// A min or max track size applies when either of its dimensions is positive, so setting only a
// width also sets a height of 0. The maximised size and position come from the work area, or 1280
// by 720 at the origin if the work area cannot be read.
void PaintManager::HandleMinMax(MINMAXINFO* info) {
    if (info == nullptr) {
        return;
    }
    if (m_minW > 0 || m_minH > 0) {
        info->ptMinTrackSize = {m_minW, m_minH};
    }
    if (m_maxW > 0 || m_maxH > 0) {
        info->ptMaxTrackSize = {m_maxW, m_maxH};
    }
    RECT work;
    CRect area(0, 0, 1280, 720);
    if (GetWorkArea(&work)) {
        area = work;
    }
    info->ptMaxSize = {area.Width(), area.Height()};
    info->ptMaxPosition = {area.left, area.top};
}

// Tab and Shift-Tab move focus through tab-stop controls before the window sees the key; any other
// modifier mix leaves Tab alone. Returns 1 only when focus actually moved, which tells the caller
// to drop the message. Mouse messages are relayed to the tooltip, if one exists, and still passed
// on.
int PaintManager::PreTranslateMessage(MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_TAB) {
        const unsigned modifier = ModifierCode();
        MControl* next = nullptr;
        if (modifier == 0) {
            next = GetNextFocusableControl();
        } else if (modifier == 16) {
            next = GetPrevFocusableControl();
        } else {
            return 0;
        }
        if (next != nullptr && next != m_focus) {
            SetFocusControl(next);
            return 1;
        }
        return 0;
    }
    switch (msg->message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL:
            if (m_tooltip) {
                m_tooltip->RelayEvent(*msg);
            }
            break;
        default:
            break;
    }
    return 0;
}

// ---- focus ----

void PaintManager::SetFocusControl(MControl* control) {
    // The old focus is told first and then the new one, so no two controls report focus at once;
    // passing null clears focus.
    MControl* old = m_focus;
    if (old == control) {
        return;
    }
    if (old != nullptr) {
        old->SetControlFocus(0);
    }
    if (control != nullptr) {
        control->SetControlFocus(1);
    }
    m_focus = control;
}

// Returns the first eligible control after the current focus in list order, wrapping to the first
// eligible one from the start. With no focus, the first eligible control is returned. If the focus
// is not a top-level control, such as a child, null is returned. The wrap returns the focus itself
// when it is the only eligible control, and PreTranslateMessage ignores that result.
MControl* PaintManager::GetNextFocusableControl() {
    MControl* focus = m_focus;
    std::lock_guard lock(m_controlLock);
    bool passed = false;
    bool found = focus == nullptr;
    for (MControl* c : m_controls) {
        if (passed && c->IsVisible() && c->IsEnabled() && c->IsTabStop()) {
            return c;
        }
        if (c == focus) {
            passed = true;
            found = true;
        }
    }
    if (!found) {
        return nullptr;
    }
    for (MControl* c : m_controls) {
        if (c->IsVisible() && c->IsEnabled() && c->IsTabStop()) {
            return c;
        }
    }
    return nullptr;
}

// Same search as GetNextFocusableControl, walking the list from the end.
MControl* PaintManager::GetPrevFocusableControl() {
    MControl* focus = m_focus;
    std::lock_guard lock(m_controlLock);
    bool passed = false;
    bool found = focus == nullptr;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        MControl* c = *it;
        if (passed && c->IsVisible() && c->IsEnabled() && c->IsTabStop()) {
            return c;
        }
        if (c == focus) {
            passed = true;
            found = true;
        }
    }
    if (!found) {
        return nullptr;
    }
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if ((*it)->IsVisible() && (*it)->IsEnabled() && (*it)->IsTabStop()) {
            return *it;
        }
    }
    return nullptr;
}

// m_captured records that this manager took capture, so ReleaseCapture releases only what it took.
void PaintManager::SetCapture() {
    if (HWND hwnd = m_hwnd) {
        ::DUI::SetCapture(hwnd);
        m_captured = 1;
    }
}

void PaintManager::ReleaseCapture() {
    if (m_captured) {
        ::DUI::ReleaseCapture();
    }
    m_captured = 0;
}

// ---- window properties ----

void PaintManager::SetCaptionRect(CRect rect) {
    std::lock_guard lock(m_rectLock);
    m_caption = rect;
}

CRect PaintManager::GetCaptionRect() const {
    std::lock_guard lock(m_rectLock);
    return m_caption;
}

void PaintManager::SetWindowMaxSize(int w, int h) {
    m_maxW = w;
    m_maxH = h;
}

// Stores the minimum track size that HandleMinMax applies; 0 in both dimensions leaves the system
// default.
void PaintManager::SetWindowMixSize(int w, int h) {
    m_minW = w;
    m_minH = h;
}

void PaintManager::GetWindowMinSize(int& w, int& h) const {
    w = m_minW;
    h = m_minH;
}

void PaintManager::GetWindowManSize(int& w, int& h) const {
    w = m_maxW;
    h = m_maxH;
}

// Prefers the live client rectangle and falls back to the cached one when there is no window or
// the query fails.
CRect PaintManager::GetClientRect() const {
    HWND hwnd = m_hwnd;
    RECT r{};
    if (hwnd != nullptr && ::DUI::GetClientRect(hwnd, &r)) {
        return r;
    }
    std::lock_guard lock(m_rectLock);
    return m_client;
}

CRect PaintManager::GetWindowRect() const {
    RECT r{};
    if (HWND hwnd = m_hwnd) {
        ::DUI::GetWindowRect(hwnd, &r);
    }
    return r;
}

CSize PaintManager::GetClientSize() const {
    const CRect r = GetClientRect();
    return {r.Width(), r.Height()};
}

void PaintManager::SetClientRect(CRect rect) {
    std::lock_guard lock(m_rectLock);
    m_client = rect;
}

void PaintManager::Invalidate() {
    if (HWND hwnd = m_hwnd) {
        ::DUI::InvalidateRect(hwnd, nullptr, false);
    }
}

// Layered windows redraw the full frame on each paint, so a partial invalidate is widened to the
// whole window.
void PaintManager::InvalidateRect(CRect rect, int erase) {
    HWND hwnd = m_hwnd;
    if (hwnd == nullptr) {
        return;
    }
    if (m_layered) {
        ::DUI::InvalidateRect(hwnd, nullptr, true);
    } else {
        ::DUI::InvalidateRect(hwnd, &rect, erase != 0);
    }
}

long PaintManager::SendMessageW(unsigned msg, unsigned wParam, long lParam) {
    HWND hwnd = m_hwnd;
    return hwnd != nullptr ? ::DUI::SendMessageW(hwnd, msg, wParam, lParam) : 0;
}

long PaintManager::PostMessageW(unsigned msg, unsigned wParam, long lParam) {
    // Delivered at once, as the window's own calls expect.
    return SendMessageW(msg, wParam, lParam);
}

void PaintManager::SetScrollResID(unsigned vertical, unsigned horizontal) {
    m_scrollV = vertical;
    m_scrollH = horizontal;
}

// ---- tooltip ----

int PaintManager::SetTooltip(const wchar_t* text, CRect) {
    // Null or empty text hides the tooltip and reports success. The tooltip window is created on
    // first use for this window, and the rectangle argument is ignored.
    if (text == nullptr || *text == L'\0') {
        if (m_tooltip) {
            m_tooltip->Hide();
        }
        return 1;
    }
    HWND hwnd = m_hwnd;
    if (hwnd == nullptr) {
        return 0;
    }
    if (!m_tooltip) {
        m_tooltip = std::make_unique<TooltipWindow>(hwnd);
    }
    return m_tooltip->Show(text) ? 1 : 0;
}

// Forgetting the owner id here means ForgetControl later finds no owner to clear.
void PaintManager::ClearTooltip() {
    if (m_tooltip) {
        m_tooltip->Hide();
    }
    m_tooltipOwner = 0;
}

// ---- per-control native timers ----

int PaintManager::SetTimer(MControl* control, unsigned key, unsigned ms) {
    // Timers are keyed by window, control and caller key. A live entry with the same key is left
    // running and 0 is returned. A killed entry is restarted on its old native id. New entries
    // take the next id from a counter that wraps at 240, so several entries may share one id.
    // OnTimer handles that by ticking every live entry on the id.
    HWND hwnd = m_hwnd;
    if (control == nullptr || hwnd == nullptr) {
        return 0;
    }
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        if (t.hwnd == hwnd && t.control == control && t.key == key) {
            if (!t.killed) {
                return 0;
            }
            if (::DUI::SetTimer(hwnd, t.nativeId, ms) == 0) {
                return 0;
            }
            t.killed = false;
            return 1;
        }
    }
    // Example: when the previous id was 239, the next is (239 + 1) % 240 = 0.
    const unsigned id = (m_nextTimerId + 1) % 240;
    m_nextTimerId = id;
    if (::DUI::SetTimer(hwnd, id, ms) == 0) {
        return 0;
    }
    m_timers.push_back(TimerEntry{hwnd, key, id, false, control});
    return 1;
}

// The entry is marked killed instead of erased, so SetTimer can reuse its native id. The native
// timer stops only when no other live entry on the same window shares that id. Returns 1 if a live
// entry matched.
int PaintManager::KillTimer(MControl* control, unsigned key) {
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        if (t.control == control && t.key == key && !t.killed) {
            t.killed = true;
            // Another entry may still use the same native id (the counter wraps).
            const bool shared =
                std::any_of(m_timers.begin(), m_timers.end(), [&](const TimerEntry& o) {
                    return &o != &t && !o.killed && o.nativeId == t.nativeId && o.hwnd == t.hwnd;
                });
            if (!shared) {
                ::DUI::KillTimer(t.hwnd, t.nativeId);
            }
            return 1;
        }
    }
    return 0;
}

// Removes every entry for the control, killed or not, and stops the native timers of the live
// ones.
void PaintManager::KillTimer(MControl* control) {
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        if (t.control == control && !t.killed) {
            ::DUI::KillTimer(t.hwnd, t.nativeId);
        }
    }
    std::erase_if(m_timers, [control](const TimerEntry& t) { return t.control == control; });
}

void PaintManager::ClearTimers() {
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        ::DUI::KillTimer(t.hwnd, t.nativeId);
    }
    m_timers.clear();
}

// The manager's own ids are handled first. Any other id ticks every live entry for this window
// that uses it. The self-stop timer kills itself on its first tick. m_timerLock stays held while
// the control ticks run.
void PaintManager::OnTimer(unsigned id) {
    switch (id) {
        case kCaretTimer:
            return;
        case kSelfStopTimer:
            if (HWND hwnd = m_hwnd) {
                ::DUI::KillTimer(hwnd, kSelfStopTimer);
            }
            return;
        case kFadeTimer:
        case kProgressTimer:
            OverlayTimer(id);
            return;
        default:
            break;
    }
    HWND hwnd = m_hwnd;
    std::lock_guard lock(m_timerLock);
    // A control's tick may add timers; walk a snapshot of the matching entries.
    std::vector<MControl*> due;
    for (const auto& t : m_timers) {
        if (t.hwnd == hwnd && t.nativeId == id && !t.killed) {
            due.push_back(t.control);
        }
    }
    for (MControl* c : due) {
        c->OnTimer();
    }
}

// ---- high-resolution timer ----

unsigned PaintManager::SetMTimer(unsigned ms) {
    // Only the most recently set high-resolution id is remembered, and OnMTimer ignores ticks from
    // any other id.
    const unsigned id = CMTimer::SetTimer(ms, L"", 0);
    m_fastTimerId = id;
    return id;
}

// The remembered id is cleared only when it is the one being killed, so killing an older timer
// leaves the current one active.
void PaintManager::KillMTimer(unsigned id) {
    CMTimer::KillTimer(id);
    if (m_fastTimerId == id) {
        m_fastTimerId = 0;
    }
}

void PaintManager::KillMTimer() {
    CMTimer::KillTimer();
    m_fastTimerId = 0;
}

// Registers a control once; null and duplicates are ignored, and the result is always 1.
int PaintManager::AddMTimer(MControl* control) {
    std::lock_guard lock(m_fastTimerLock);
    if (control != nullptr &&
        std::find(m_fastTimers.begin(), m_fastTimers.end(), control) == m_fastTimers.end()) {
        m_fastTimers.push_back(control);
    }
    return 1;
}

// Returns 1 if the control was registered.
int PaintManager::DeleteTimer(MControl* control) {
    std::lock_guard lock(m_fastTimerLock);
    const auto before = m_fastTimers.size();
    std::erase(m_fastTimers, control);
    return before != m_fastTimers.size() ? 1 : 0;
}

// Id 0 never matches, so ticks arriving after KillMTimer cleared the id are dropped. A registered
// control ticks only while it wants to run and both it and its parent are visible.
void PaintManager::OnMTimer(unsigned id) {
    if (id == 0 || id != m_fastTimerId) {
        return;
    }
    std::lock_guard lock(m_fastTimerLock);
    for (MControl* c : m_fastTimers) {
        if (c->IsRunTimer() && c->IsVisible() && c->IsParentVisible()) {
            c->OnTimer();
        }
    }
}

}  // namespace DUI
