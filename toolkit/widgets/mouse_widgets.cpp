/*
 * Two panel controls for a mouse-button settings view, each keeping a list of items under
 * m_itemLock with atomic hover and selected indices. MouseKeyCtrl stacks its items as full-width
 * rows of name and description, and MouseCtrl draws a mouse image with a callout line and label
 * for each item, pointing at image coordinates. Adding items, scaling or resizing recomputes the
 * stored rectangles and then repaints. Mouse moves hit-test those rectangles to update hover, and
 * clicks copy hover into selection and send it to the owner. Drawing happens inside
 * BeginCachedDraw/EndCachedDraw on the control's memory DC.
 */
#include "tessel/widgets/mouse_widgets.h"

#include <algorithm>

#include "tessel/core/control_factory.h"
#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/core/paint_manager.h"
#include "widgets/widget_support.h"

namespace DUI {

// Registers both controls with the container factory so each can be created from its name string.
TESSEL_REGISTER_CONTROL(MouseKeyCtrl, L"MouseKeyCtrl", kContainerFactory,
                        new MouseKeyCtrl(p, id, r, v))
TESSEL_REGISTER_CONTROL(MouseCtrl, L"MouseCtrl", kContainerFactory, new MouseCtrl(p, id, r, v))

namespace {

// ARGB text colour for lit labels in MouseCtrl; unlit labels use the control's text colour.
constexpr DWORD kLabelTextSelected = 0xFF050505;

// Truncates toward zero after scaling, so Scaled(1.5, 13) gives 19 (19.5 cut down).
int Scaled(float scale, int value) {
    return static_cast<int>(static_cast<float>(value) * scale);
}

// Frame i of the control's strip stretched over dest.
void DrawStripFrame(Graphics& g, const MControlFont& control, int frame, const CRect& dest,
                    int border) {
    // Frames sit side by side in one strip, each size.cx wide, so frame 1 starts at source x =
    // size.cx.
    const Image* image = control.GetImage();
    const CSize size = control.GetImageSize();
    if (image == nullptr || size.cx <= 0 || size.cy <= 0) {
        return;
    }
    // Keeps the frame inside the strip; with an image count of 0 or 1 every request falls back to
    // frame 0.
    frame = std::clamp(frame, 0, std::max(0, control.GetImageCount() - 1));
    // A positive border goes through MRender::DrawImageFrame; otherwise the frame is drawn
    // stretched onto dest as-is.
    if (border > 0) {
        MRender::DrawImageFrame(g, image, dest, frame * size.cx, 0, size.cx, size.cy, border);
    } else {
        g.DrawImage(image, dest, frame * size.cx, 0, size.cx, size.cy);
    }
}

}  // namespace

// ---- MouseKeyCtrl ----

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled, 1) {
    // Rows are laid out to the control's width and the draw loop stops at rows below the bottom
    // edge, so the panel never scrolls.
    SetEnableScroll(0);
    SetTextColor(0xFFB8D3EF);
}

MouseKeyCtrl::~MouseKeyCtrl() = default;

void MouseKeyCtrl::Repaint() {
    if (IsVisible()) {
        // Hidden controls skip the update, and all item mutators route their redraw through here.
        UpdateControl(1, 0);
    }
}

// Rows stack from y = 0; the height scales but kRowGap does not, and the sum is truncated once per
// row, so with s = 1.5 each row starts int(kRowHeight * 1.5 + kRowGap) below the last.
void MouseKeyCtrl::LayoutRows() {
    const float s = m_scale;
    const int width = GetRect().Width();
    // The lock is taken here, so callers must not hold m_itemLock when calling this.
    std::lock_guard lock(m_itemLock);
    int y = 0;
    for (auto& item : m_items) {
        item->row = CRect(0, y, width, y + static_cast<int>(kRowHeight * s));
        y += static_cast<int>(kRowHeight * s + kRowGap);
    }
}

int MouseKeyCtrl::AddItem(CString name, CString description, int keyValue) {
    int index;
    {
        std::lock_guard lock(m_itemLock);
        m_items.push_back(std::make_unique<Item>(
            Item{std::move(name), std::move(description), keyValue, CRect()}));
        // The returned index is the item's position and stays valid until DeleteAllItems.
        index = static_cast<int>(m_items.size()) - 1;
    }
    // Layout runs after the lock scope closes because LayoutRows takes the same lock.
    LayoutRows();
    Repaint();
    return index;
}

int MouseKeyCtrl::DeleteAllItems() {
    {
        std::lock_guard lock(m_itemLock);
        m_items.clear();
        // Hover and selection are reset with the list so they never point past its end.
        m_hover = -1;
        m_selected = -1;
    }
    Repaint();
    return 1;
}

void MouseKeyCtrl::SetSelectItem(int index) {
    // exchange returns the old index, so a repaint happens only when the selection really changes;
    // the index is not range-checked.
    if (m_selected.exchange(index) != index) {
        Repaint();
    }
}

int MouseKeyCtrl::GetItemCount() const {
    std::lock_guard lock(m_itemLock);
    return static_cast<int>(m_items.size());
}

int MouseKeyCtrl::GetItemKeyValue(int index) const {
    std::lock_guard lock(m_itemLock);
    // Out-of-range indices give 0 rather than failing; the name and description getters below
    // return an empty string the same way.
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->keyValue : 0;
}

CString MouseKeyCtrl::GetItemKeyName(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->name
                                                                  : CString();
}

CString MouseKeyCtrl::GetItemKeyDesc(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->description
                                                                  : CString();
}

// Looks items up by key value, not position, and changes only the first match; it reports 1 and
// repaints even when no item matches.
int MouseKeyCtrl::SetItemKeyDesc(int keyValue, CString description) {
    {
        std::lock_guard lock(m_itemLock);
        for (auto& item : m_items) {
            if (item->keyValue == keyValue) {
                item->description = std::move(description);
                break;
            }
        }
    }
    Repaint();
    return 1;
}

void MouseKeyCtrl::SetItemText(int index, CString name) {
    {
        std::lock_guard lock(m_itemLock);
        // Bad indices and unchanged names return early, with no repaint.
        if (index < 0 || index >= static_cast<int>(m_items.size()) ||
            m_items[index]->name == name) {
            return;
        }
        m_items[index]->name = std::move(name);
    }
    Repaint();
}

void MouseKeyCtrl::SetScaleValue(float scale) {
    // Zero or negative scales fall back to 1.0 so row heights never collapse or invert.
    m_scale = scale > 0 ? scale : 1.0f;
    LayoutRows();
    Repaint();
}

CRect MouseKeyCtrl::GetItemRect(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->row : CRect();
}

// Row widths follow the control width, so a resize must redo the layout.
void MouseKeyCtrl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    LayoutRows();
}

int MouseKeyCtrl::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const CRect r = GetRect();
    // Leaving the control clears hover once; the exchange stops repeated leave moves from clearing
    // the tooltip and repainting again.
    if (!r.PtInRect(point)) {
        if (m_hover.exchange(-1) != -1) {
            ClearTooltip();
            Repaint();
        }
        return 0;
    }
    // Row rectangles are relative to the control, so the point is made local first.
    const CPoint local(point.x - r.left, point.y - r.top);
    const int before = m_hover;
    CRect row;
    CString description;
    int found = -1;
    {
        std::lock_guard lock(m_itemLock);
        if (before >= 0 && before < static_cast<int>(m_items.size()) &&
            m_items[before]->row.PtInRect(local)) {
            row = m_items[before]->row;
            description = m_items[before]->description;
            found = before;
        }
    }
    if (found >= 0) {
        // Moves the row back into the same coordinates as point before handing it to the tooltip.
        row.OffsetRect(r.left, r.top);
        PaintManager* manager = GetManager();
        // Skips empty descriptions and skips when the manager's tooltip already belongs to this
        // control, so the tooltip is not reset on every move.
        if (!description.empty() && manager != nullptr &&
            manager->GetTooltipCtrlID() != GetControlID()) {
            SetTooltip(description, row);
        }
        return 1;
    }
    m_hover = -1;
    if (before >= 0) {
        ClearTooltip();
    }
    {
        std::lock_guard lock(m_itemLock);
        // Linear scan; rows do not overlap, so the first hit is the only one.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->row.PtInRect(local)) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    m_hover = found;
    // Repaints only when hover moved to another row or off all rows.
    if (found != before) {
        Repaint();
    }
    return 1;
}

int MouseKeyCtrl::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    // The press selects whatever is hovered, including -1 when no row is under the cursor, and
    // sends that index with code 1; release does the same with code 2.
    const int hover = m_hover;
    m_selected = hover;
    SendMessageW(1, static_cast<unsigned>(hover), 0);
    Repaint();
    return 1;
}

int MouseKeyCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    const int hover = m_hover;
    m_selected = hover;
    SendMessageW(2, static_cast<unsigned>(hover), 0);
    Repaint();
    return 1;
}

namespace {
// The share of a key-list row given to the button's name.
constexpr int kNameColumnPercent = 48;
}  // namespace

void MouseKeyCtrl::DrawControl(HDC& hdc, CRect) {
    if (BeginCachedDraw(hdc)) {
        // Layout is redone before painting so rows match the current width and scale even if no
        // resize call came.
        LayoutRows();
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        const float s = m_scale;
        const int hover = m_hover;
        const int selected = m_selected;
        const Font font = MakeFont();
        struct Row {
            CString name;
            CString description;
            CRect row;
        };
        std::vector<Row> rows;
        {
            std::lock_guard lock(m_itemLock);
            for (const auto& item : m_items) {
                rows.push_back({item->name, item->description, item->row});
            }
        }
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const CRect& row = rows[i].row;
            // Rows are stacked downward, so once one starts below the visible height all later
            // ones do too.
            if (row.top >= r.Height()) {
                break;
            }
            // Hover and selection look the same: frame 1 of the strip, or a translucent fill when
            // there is no image.
            const bool lit = i == hover || i == selected;
            if (GetImage() != nullptr) {
                DrawStripFrame(g, *this, lit ? 1 : 0, row, 0);
            } else if (lit) {
                g.FillRect(row, 0x40FFFFFF);
            }
            // Names and descriptions are about as long as each other ("Middle button" both), so
            // the row is shared nearly evenly.
            const int split = r.Width() * kNameColumnPercent / 100;
            // With a 300-pixel width at scale 1, the name spans x 10..140 and the description
            // 144..300.
            g.DrawString(rows[i].name,
                         CRect(Scaled(s, 10), row.top, split - Scaled(s, 4), row.bottom), font,
                         0xFFFFFFFF, widgets::Layout(DT_LEFT));
            g.DrawString(rows[i].description, CRect(split, row.top, r.Width(), row.bottom), font,
                         0xFFFFFFFF, widgets::Layout(DT_LEFT));
        }
    }
    // Runs whether or not BeginCachedDraw asked for a redraw, so the cached bitmap is always put
    // on hdc.
    EndCachedDraw(hdc);
}

// ---- MouseCtrl ----

MouseCtrl::MouseCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled, 1) {
    SetEnableScroll(0);
    SetTextColor(Manager::GetSelectColor());
}

MouseCtrl::~MouseCtrl() = default;

void MouseCtrl::Repaint() {
    if (IsVisible()) {
        UpdateControl(1, 0);
    }
}

// Label rectangles depend on hover and selection as well as scale, so this must rerun whenever
// either index changes.
void MouseCtrl::LayoutLabels() {
    const float s = m_scale;
    const int hover = m_hover;
    const int selected = m_selected;
    std::lock_guard lock(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = *m_items[i];
        const int x1 = Scaled(s, item.first.x);
        const int y1 = Scaled(s, item.first.y);
        const int x2 = Scaled(s, item.second.x);
        const int y2 = Scaled(s, item.second.y);
        const bool lit = static_cast<int>(i) == hover || static_cast<int>(i) == selected;
        // Direction 1 places a 66-by-26 label (at scale 1) just right of the second point, centred
        // on its y. Other directions place it left of the first point, and a lit label ends 3
        // pixels short of the point instead of 1.
        if (item.direction == 1) {
            item.label = CRect(x2 + Scaled(s, 1), y2 - Scaled(s, 13), x2 + Scaled(s, 67),
                               y2 + Scaled(s, 13));
        } else {
            item.label = CRect(x1 - Scaled(s, 67), y1 - Scaled(s, 13), x1 - Scaled(s, lit ? 3 : 1),
                               y1 + Scaled(s, 13));
        }
    }
}

int MouseCtrl::AddItem(CString text, int keyValue, int direction, CPoint first, CPoint second) {
    int index;
    {
        std::lock_guard lock(m_itemLock);
        m_items.push_back(std::make_unique<Item>(
            Item{std::move(text), keyValue, direction, first, second, CRect()}));
        index = static_cast<int>(m_items.size()) - 1;
    }
    LayoutLabels();
    Repaint();
    return index;
}

int MouseCtrl::DeleteAllItems() {
    {
        std::lock_guard lock(m_itemLock);
        m_items.clear();
        m_hover = -1;
        m_selected = -1;
    }
    Repaint();
    return 1;
}

void MouseCtrl::SetSelectItem(int index) {
    // Unlike MouseKeyCtrl, a selection change also redoes the layout because a lit label's
    // rectangle differs.
    if (m_selected.exchange(index) != index) {
        LayoutLabels();
        Repaint();
    }
}

int MouseCtrl::GetItemCount() const {
    std::lock_guard lock(m_itemLock);
    return static_cast<int>(m_items.size());
}

int MouseCtrl::GetItemKeyValue(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->keyValue : 0;
}

CString MouseCtrl::GetItemText(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->text
                                                                  : CString();
}

void MouseCtrl::SetItemText(int index, CString text) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size()) ||
            m_items[index]->text == text) {
            return;
        }
        m_items[index]->text = std::move(text);
    }
    Repaint();
}

void MouseCtrl::SetScaleValue(float scale) {
    m_scale = scale > 0 ? scale : 1.0f;
    LayoutLabels();
    Repaint();
}

int MouseCtrl::SetMouseImage(const wchar_t* file) {
    bool ok;
    {
        // Loaded under the item lock because DrawControl reads m_mouse while holding that lock.
        std::lock_guard lock(m_itemLock);
        ok = m_mouse.Load(file, 1);
    }
    Repaint();
    // The control repaints even when loading fails; the result is reported as 1 or 0.
    return ok ? 1 : 0;
}

CRect MouseCtrl::GetLabelRect(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index]->label : CRect();
}

void MouseCtrl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    LayoutLabels();
}

int MouseCtrl::OnControlMouseMove(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const CRect r = GetRect();
    // Clearing hover also needs a relayout, because the unlit label moves back.
    if (!r.PtInRect(point)) {
        if (m_hover.exchange(-1) != -1) {
            LayoutLabels();
            Repaint();
        }
        return 0;
    }
    const CPoint local(point.x - r.left, point.y - r.top);
    const int before = m_hover;
    int found = -1;
    {
        std::lock_guard lock(m_itemLock);
        // Still inside the hovered label means nothing changes; the lock_guard releases on this
        // early return.
        if (before >= 0 && before < static_cast<int>(m_items.size()) &&
            m_items[before]->label.PtInRect(local)) {
            return 1;
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->label.PtInRect(local)) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    m_hover = found;
    if (found != before) {
        LayoutLabels();
        Repaint();
    }
    return 1;
}

int MouseCtrl::OnControlLButtonDown(unsigned, CPoint point) {
    const int hover = m_hover;
    // Clicks away from every label are ignored, so the selection and the owner's notification
    // always name a real item.
    if (!IsEnabled() || !GetRect().PtInRect(point) || hover < 0) {
        return 0;
    }
    m_selected = hover;
    SendMessageW(1, static_cast<unsigned>(hover), 0);
    LayoutLabels();
    Repaint();
    return 1;
}

int MouseCtrl::OnControlLButtonUp(unsigned, CPoint point) {
    const int hover = m_hover;
    if (!IsEnabled() || !GetRect().PtInRect(point) || hover < 0) {
        return 0;
    }
    m_selected = hover;
    SendMessageW(2, static_cast<unsigned>(hover), 0);
    LayoutLabels();
    Repaint();
    return 1;
}

void MouseCtrl::DrawControl(HDC& hdc, CRect) {
    if (BeginCachedDraw(hdc)) {
        // LayoutLabels takes m_itemLock itself, so it must run before the lock below is taken.
        LayoutLabels();
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        const float s = m_scale;
        const int hover = m_hover;
        const int selected = m_selected;
        const DWORD accent = Manager::GetSelectColor().argb;
        Font font = MakeFont();
        // The font grows with scale but never goes below 8.
        font.size = std::max(8.0f, font.size * s);
        std::lock_guard lock(m_itemLock);
        // The mouse picture is drawn at the origin at scaled size; item points are in that
        // picture's unscaled coordinates.
        if (m_mouse.Loaded()) {
            const Image* mouse = m_mouse.Get();
            g.DrawImage(mouse,
                        CRect(0, 0, Scaled(s, mouse->GetWidth()), Scaled(s, mouse->GetHeight())));
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = *m_items[i];
            const bool lit = static_cast<int>(i) == hover || static_cast<int>(i) == selected;
            const float x1 = static_cast<float>(item.first.x) * s;
            const float y1 = static_cast<float>(item.first.y) * s;
            const float x2 = static_cast<float>(item.second.x) * s;
            const float y2 = static_cast<float>(item.second.y) * s;
            const DWORD pen = lit ? accent : 0xFFFFFFFF;
            g.DrawLine(x1, y1, x2, y2, pen, 2);
            // The dot goes on the line end away from the label: the first point for direction 1,
            // otherwise the second.
            if (item.direction == 1) {
                g.FillEllipse(x1 - 5 * s, y1 - 3 * s, 6 * s, 6 * s, pen);
            } else {
                g.FillEllipse(x2 - s, y2 - 3 * s, 6 * s, 6 * s, pen);
            }
            if (GetImage() != nullptr) {
                // With a frame strip the label uses frame 1 when lit and a 6-pixel border;
                // otherwise a rounded box is filled with the accent or a light default.
                DrawStripFrame(g, *this, lit ? 1 : 0, item.label, 6);
            } else {
                g.RoundRect(static_cast<float>(item.label.left), static_cast<float>(item.label.top),
                            static_cast<float>(item.label.Width()),
                            static_cast<float>(item.label.Height()), 6, 0, 0, true,
                            lit ? accent : 0xFFE8ECF0);
            }
            g.DrawString(item.text, item.label, font, lit ? kLabelTextSelected : GetTextColor(),
                         widgets::Layout(DT_CENTER));
        }
        (void)r;
    }
    EndCachedDraw(hdc);
}

}  // namespace DUI
