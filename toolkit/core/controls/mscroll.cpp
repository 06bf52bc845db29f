/*
 * A thumb-and-track scroll bar, plus the scrolling part of MPanel that drives it. The bar keeps a
 * position in [0, m_range] and a thumb size m_size, and each position change goes through MoveTo,
 * which clamps, redraws and tells a parent MPanel to reapply its offset. For panels,
 * SetPanelExtent sets the range to the content length and the size to the view, GetPanelOffset
 * turns the position into a content offset, and StepPanel moves by content pixels. The panel side
 * measures its children, feeds both bars, and draws scrolled children through a scratch surface.
 */
#include "tessel/controls/mscroll.h"

#include "tessel/core/mrender.h"
#include "tessel/core/paint_manager.h"
#include "tessel/platform/resources.h"

namespace DUI {
namespace {

// Unscaled end margins of the thumb image, and the shortest thumb in pixels.
constexpr int kThumbEnd = 2;
constexpr int kMinThumb = 12;

// Every panel gets its two bars from here.
const bool kScrollBarsInstalled = [] {
    // Runs during static initialisation and installs the factory for a panel's bars: a 5 px
    // vertical one on the right edge with id 1 and a 5 px horizontal one along the bottom with id
    // 2.
    MPanel::SetScrollBarMaker([](MPanel* panel, bool vertical) -> MControl* {
        const CRect r = panel->GetRect();
        if (vertical) {
            return new CScrollVertical(panel, 1, CRect(r.right - 5, r.top, r.right, r.bottom), 0);
        }
        return new CScrollHorizontal(panel, 2, CRect(r.left, r.bottom - 5, r.right, r.bottom), 0);
    });
    return true;
}();

}  // namespace

MScroll::MScroll(MObject* parent, unsigned id, CRect rect, int visible, int enabled, bool vertical)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1), m_vertical(vertical) {
    (void)kScrollBarsInstalled;
    // The built-in thumb resource is chosen by orientation.
    m_thumb.Load(vertical ? kScrollVerticalResource : kScrollHorizontalResource, L"PNG", 1, false);
}

int MScroll::SetImage(const wchar_t* file) {
    if (!m_thumb.Load(file, 1)) {
        return 0;
    }
    UpdateControl(1, 0);
    return 1;
}

// A second load with the extra false argument is tried if the first fails.
int MScroll::SetImage(unsigned id, CString type) {
    if (!m_thumb.Load(id, type, 1) && !m_thumb.Load(id, type, 1, false)) {
        return 0;
    }
    UpdateControl(1, 0);
    return 1;
}

// The position is clamped into the new range.
void MScroll::SetScrollMaxRange(int range) {
    m_range = std::max(0, range);
    m_pos = std::clamp(m_pos.load(), 0, m_range.load());
    UpdateControl(1, 0);
}

// Returns false and does nothing when the clamped position is unchanged. Callers send code 8 only
// on a true result, except MoveRange, which always sends it.
bool MScroll::MoveTo(int pos) {
    pos = std::clamp(pos, 0, m_range.load());
    if (m_pos.exchange(pos) == pos) {
        return false;
    }
    UpdateControl(1, 0);
    if (auto* panel = dynamic_cast<MPanel*>(GetParantObject())) {
        panel->OnScrollBarMoved();
    }
    return true;
}

void MScroll::SetScrollCurrentPos(int pos) {
    MoveTo(pos);
}

void MScroll::SetScrollCurrentPosEx(int pos) {
    if (MoveTo(pos)) {
        SendMessageW(8, m_pos, 0);
    }
}

// Only stores the clamped value, with no redraw or notification.
void MScroll::SetScrollFinalPos(int pos) {
    m_final = std::clamp(pos, 0, m_range.load());
}

void MScroll::SetScrollSize(int size) {
    m_size = std::max(0, size);
    UpdateControl(1, 0);
}

// Range and size are set first so MoveTo clamps against the new range.
void MScroll::SetScrollInfo(int range, int size, int pos) {
    m_range = std::max(0, range);
    m_size = std::max(0, size);
    MoveTo(pos);
    UpdateControl(1, 0);
}

// Moves by whole steps of kStep.
void MScroll::ScrollRow(int rows) {
    MoveRange(rows * kStep);
}

void MScroll::MoveRange(int delta) {
    MoveTo(m_pos + delta);
    SendMessageW(8, m_pos, 0);
}

// The bar shows only when the content is longer than the view; otherwise range and position drop
// to 0. The thumb size is the view, so thumb length follows view over content.
void MScroll::SetPanelExtent(int range, int view) {
    m_view = view;
    const bool show = range > view;
    m_range = show ? range : 0;
    m_size = view;
    if (!show) {
        m_pos = 0;
    } else {
        m_pos = std::clamp(m_pos.load(), 0, range);
    }
    SetUpdate(0, 0);
    SetVisible(show ? 1 : 0, 1);
}

// The position spans the whole range but content moves only by what overflows the view. Example:
// range 1000, view 200, overflow 800; position 500 gives offset 400, and position 1000 gives 800.
int MScroll::GetPanelOffset() const {
    const int range = m_range;
    const int overflow = range - m_view;
    if (range <= 0 || overflow <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(m_pos) * overflow / range);
}

// direction 1 moves forward, any other value back. A non-positive pixels moves the position by
// kStep instead.
int MScroll::StepPanel(unsigned direction, int pixels) {
    if (m_range <= 0) {
        return 0;
    }
    if (pixels <= 0) {
        return MoveTo(m_pos + (direction == 1 ? kStep : -kStep)) ? 1 : 0;
    }
    // A step of content pixels: the bar's position runs over the whole range while the content
    // moves only by what overflows the view.
    const int overflow = m_range - m_view;
    if (overflow <= 0) {
        return 0;
    }
    // Example: range 1000, overflow 800, offset 400 and step 60 give target 460 and position
    // ceil(575) = 575, whose offset is 460 again.
    const int target =
        std::clamp(GetPanelOffset() + (direction == 1 ? pixels : -pixels), 0, overflow);
    // The smallest position whose offset reaches the target.
    const long long pos = (static_cast<long long>(target) * m_range + overflow - 1) / overflow;
    return MoveTo(static_cast<int>(pos)) ? 1 : 0;
}

// Thumb length is track length scaled by size over range, kept between kMinThumb and the track,
// and the leftover travel is spread over the range. Example: track 200, size 200, range 1000 give
// 40 px, and position 500 puts it 80 px in. With no range the thumb fills the track.
CRect MScroll::GetThumbRect() const {
    const CRect r = GetRect();
    const int length = m_vertical ? r.Height() : r.Width();
    const int range = m_range;
    int thumb = length;
    if (range > 0 && m_size > 0) {
        thumb = std::clamp(static_cast<int>(static_cast<long long>(length) * m_size / range),
                           kMinThumb, length);
    }
    const int offset =
        range > 0 ? static_cast<int>(static_cast<long long>(length - thumb) * m_pos / range) : 0;
    return m_vertical ? CRect(r.left, r.top + offset, r.right, r.top + offset + thumb)
                      : CRect(r.left + offset, r.top, r.left + offset + thumb, r.bottom);
}

void MScroll::DrawControl(HDC& hdc, CRect) {
    if (hdc == nullptr) {
        return;
    }
    Graphics g(hdc);
    const CRect thumb = GetThumbRect();
    // State picks one of four frames: 3 disabled, 2 dragging, otherwise hover 1 or normal 0.
    // Without an image the thumb is a flat fill.
    const int state = !IsEnabled() ? 3 : m_dragging ? 2 : m_state.load();
    const Image* image = m_thumb.Get();
    if (image == nullptr) {
        g.FillRect(thumb, 0xFF5A5D62);
        return;
    }
    // Vertical strip: four columns side by side; horizontal: four rows stacked.
    if (m_vertical) {
        const int fw = image->GetWidth() / 4;
        MRender::DrawImageFrameMID(g, image, thumb, state * fw, 0, fw, image->GetHeight(), 0,
                                   kThumbEnd, 0, kThumbEnd);
    } else {
        const int fh = image->GetHeight() / 4;
        MRender::DrawImageFrameMID(g, image, thumb, 0, state * fh, image->GetWidth(), fh, kThumbEnd,
                                   0, kThumbEnd, 0);
    }
}

// Inverts GetThumbRect's offset, subtracting the grab point so the thumb keeps its place under the
// pointer. Example: travel 160, range 1000, 80 px in gives 500; results outside the range are
// clamped by MoveTo.
int MScroll::PosFromPoint(CPoint point) const {
    const CRect r = GetRect();
    const CRect thumb = GetThumbRect();
    const int length = m_vertical ? r.Height() : r.Width();
    const int thumbLength = m_vertical ? thumb.Height() : thumb.Width();
    const int travel = length - thumbLength;
    if (travel <= 0) {
        return 0;
    }
    const int at = (m_vertical ? point.y - r.top : point.x - r.left) - m_dragGrab;
    return static_cast<int>(static_cast<long long>(at) * m_range / travel);
}

int MScroll::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    // While dragging, the bar keeps tracking even outside its rect and claims the move.
    if (m_dragging) {
        if (MoveTo(PosFromPoint(point))) {
            SendMessageW(8, m_pos, 0);
        }
        return 1;
    }
    // Hover redraws only when it changes.
    const int hover = GetThumbRect().PtInRect(point) ? 1 : 0;
    if (m_state.exchange(hover) != hover) {
        UpdateControl(0, 0);
    }
    return GetRect().PtInRect(point) ? 1 : 0;
}

int MScroll::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    const CRect thumb = GetThumbRect();
    if (thumb.PtInRect(point)) {
        // The grab offset within the thumb is kept for PosFromPoint.
        m_dragGrab = m_vertical ? point.y - thumb.top : point.x - thumb.left;
        m_dragging = 1;
        UpdateControl(0, 0);
        return 1;
    }
    // A press on the track pages towards the point.
    const bool before = m_vertical ? point.y < thumb.top : point.x < thumb.left;
    // A page is the thumb size, at least kStep.
    const int page = std::max(kStep, m_size.load());
    if (MoveTo(m_pos + (before ? -page : page))) {
        SendMessageW(8, m_pos, 0);
    }
    return 1;
}

int MScroll::OnControlLButtonUp(unsigned, CPoint) {
    // Releasing ends a drag and redraws out of state 2; a release without a drag is not handled.
    if (m_dragging.exchange(0)) {
        UpdateControl(0, 0);
        return 1;
    }
    return 0;
}

// Each wheel event moves one kStep, and is ignored when there is nothing to scroll.
int MScroll::OnControlScroll(int, unsigned direction, CPoint) {
    if (!IsEnabled() || m_range <= 0) {
        return 0;
    }
    if (MoveTo(m_pos + (direction == 1 ? kStep : -kStep))) {
        SendMessageW(8, m_pos, 0);
    }
    return 1;
}

// ---- the scrolling of MPanel ----

void MPanel::UpdateScrollBars() {
    // Content extent is the farthest child right and bottom edge relative to the panel's left and
    // top, skipping the bars. Example: a child ending at bottom 700 in a panel whose top is 100
    // gives height 600. With scrolling disabled the bars get 0, which hides them and resets their
    // position.
    const CRect rect = GetRect();
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(m_controlLock);
        for (MControl* child : m_controls) {
            if (child == m_scrollV || child == m_scrollH) {
                continue;
            }
            const CRect r = child->GetRect();
            width = std::max(width, r.right - rect.left);
            height = std::max(height, r.bottom - rect.top);
        }
    }
    m_virtualWidth = width;
    m_virtualHeight = height;
    const bool enabled = m_scrollEnabled != 0;
    if (auto* bar = dynamic_cast<PanelScrollBar*>(m_scrollV)) {
        bar->SetPanelExtent(enabled ? height : 0, rect.Height());
    }
    if (auto* bar = dynamic_cast<PanelScrollBar*>(m_scrollH)) {
        bar->SetPanelExtent(enabled ? width : 0, rect.Width());
    }
    OnScrollBarMoved();
}

void MPanel::OnScrollBarMoved() {
    int x = 0;
    int y = 0;
    if (auto* bar = dynamic_cast<PanelScrollBar*>(m_scrollH)) {
        x = bar->GetPanelOffset();
    }
    if (auto* bar = dynamic_cast<PanelScrollBar*>(m_scrollV)) {
        y = bar->GetPanelOffset();
    }
    SetScrollOffset(x, y);
}

// Only the vertical bar reacts to the wheel, and only when content is taller than the panel;
// m_wheelStep is passed as the content step. Returns 1 whenever the bar exists, even if it did not
// move.
int MPanel::OnControlScroll(int, unsigned direction, CPoint) {
    if (!m_scrollEnabled || m_virtualHeight <= GetRect().Height()) {
        return 0;
    }
    auto* bar = dynamic_cast<PanelScrollBar*>(m_scrollV);
    return bar != nullptr ? (bar->StepPanel(direction, m_wheelStep), 1) : 0;
}

// Without overflow, with a null surface or with an empty rect, children draw the ordinary way.
int MPanel::DrawSubControls(HDC& hdc, CRect paint) {
    const CRect rect = GetRect();
    const bool overflow = m_virtualWidth > rect.Width() || m_virtualHeight > rect.Height();
    if (hdc == nullptr || !overflow || rect.IsRectEmpty()) {
        return MControl::DrawSubControls(hdc, paint);
    }
    // Content is drawn at its own coordinates into a scratch surface, then the visible window of
    // it is copied into the panel: children never paint outside the panel.
    const int dx = m_scrollX;
    const int dy = m_scrollY;
    // The scratch surface is large enough for the panel rect shifted by the offset, and the
    // panel's current background is copied there first so children draw over it.
    Surface scratch(rect.right + dx, rect.bottom + dy);
    scratch.CopyFrom(*hdc, rect, rect.left + dx, rect.top + dy);
    HDC target = &scratch;
    CRect contentPaint = paint;
    // The paint rect is shifted by the same offset so it matches child coordinates.
    contentPaint.OffsetRect(dx, dy);
    std::vector<MControl*> bars;
    {
        std::lock_guard lock(m_controlLock);
        for (MControl* child : m_controls) {
            if (child == m_scrollV || child == m_scrollH) {
                bars.push_back(child);
                continue;
            }
            if (child->IsVisible()) {
                child->Draw(target, contentPaint);
            }
        }
    }
    // The shifted window goes back into the panel rect, then the bars draw unshifted on top.
    // Example: with dy 100, content lying 100 px below the panel's top appears at its top.
    hdc->CopyFrom(scratch, CRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy),
                  rect.left, rect.top);
    for (MControl* bar : bars) {
        bar->Draw(hdc, paint);
    }
    return 1;
}

}  // namespace DUI
