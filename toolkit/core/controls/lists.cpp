/*
 * Implements two panel-based controls: a list box of text rows with optional icons, per-row data
 * and in-place editing, and a tab strip whose buttons select attached pages. Both keep their items
 * in a vector guarded by m_itemLock, with selection and hover held as separate atomics that are
 * adjusted whenever items are inserted, erased or swapped. Mutators change the vector under the
 * lock, then lay out or redraw after releasing it, so UpdateControl and notifications run
 * unlocked. Mouse handlers hit-test rows or buttons, update hover or selection, and forward events
 * to the owner through SendMessageW with the index as wParam.
 */
#include "tessel/controls/lists.h"

#include "state_cache.h"
#include "tessel/core/control_factory.h"
#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/core/paint_manager.h"
#include "tessel/platform/messages.h"

namespace DUI {
namespace {

// Background fills for the hovered and selected row; the tab strip's untextured buttons use the
// same two values.
constexpr DWORD kRowHover = 0xFF24282E;
constexpr DWORD kRowSelected = 0xFF2C3A4A;

}  // namespace

// ---- MListBox ----

MListBox::MListBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled, 1) {}

// Content height is rows times row height, e.g. 12 rows of 20 px give 240; width is pinned to the
// control, so only the vertical bar can appear. After the bar learns the new extent,
// OnScrollBarMoved reapplies its offset, which may have been clamped.
void MListBox::Relayout() {
    const int count = GetItemCount();
    m_virtualHeight = count * m_itemHeight;
    m_virtualWidth = GetRect().Width();
    if (auto* bar = dynamic_cast<PanelScrollBar*>(m_scrollV)) {
        bar->SetPanelExtent(m_virtualHeight, GetRect().Height());
    }
    OnScrollBarMoved();
    UpdateControl(1, 0);
}

// Resizing changes the visible height the bar compares against, so the extent is recomputed.
void MListBox::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    Relayout();
}

int MListBox::AddString(const wchar_t* text, int image) {
    return AddString(text, 0, image);
}

// A null text is stored as an empty string. The index is read while still locked so a concurrent
// insert cannot change it, and Relayout runs after the lock is released.
int MListBox::AddString(const wchar_t* text, long data, int image) {
    int index;
    {
        std::lock_guard lock(m_itemLock);
        m_items.push_back({text != nullptr ? text : L"", data, image});
        index = static_cast<int>(m_items.size()) - 1;
    }
    Relayout();
    return index;
}

// index may equal the count, which appends. A selection at or after the insertion point moves down
// by one so it stays on the same item.
int MListBox::InsertString(int index, const wchar_t* text, long data, int image) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index > static_cast<int>(m_items.size())) {
            return -1;
        }
        m_items.insert(m_items.begin() + index, Item{text != nullptr ? text : L"", data, image});
        if (m_selected >= index) {
            ++m_selected;
        }
    }
    Relayout();
    return index;
}

int MListBox::SetItemData(int index, long data) {
    std::lock_guard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return -1;
    }
    m_items[index].data = data;
    return index;
}

long MListBox::GetItemData(int index) const {
    std::lock_guard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return -1;
    }
    return m_items[index].data;
}

// Changing text does not change the row count, so only a redraw is needed, not a relayout.
int MListBox::ModifyItemString(int index, const wchar_t* text) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return -1;
        }
        m_items[index].text = text != nullptr ? text : L"";
    }
    UpdateControl(1, 0);
    return index;
}

// Returns the first row whose text equals text, and -1 for a null text or no match.
int MListBox::FindString(const wchar_t* text) const {
    std::lock_guard lock(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (text != nullptr && m_items[i].text == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the first row carrying this data value, or -1.
int MListBox::FindItemData(long data) const {
    std::lock_guard lock(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MListBox::GetItemCount() const {
    std::lock_guard lock(m_itemLock);
    return static_cast<int>(m_items.size());
}

// -1 is accepted and clears the selection. A redraw happens only when the value actually changes.
int MListBox::SetCurSel(int index) {
    if (index < -1 || index >= GetItemCount()) {
        return -1;
    }
    if (m_selected.exchange(index) != index) {
        UpdateControl(1, 0);
    }
    return index;
}

int MListBox::SetCurData(long data) {
    const int index = FindItemData(data);
    return index >= 0 ? SetCurSel(index) : -1;
}

// Kept at 1 or more so the divisions in RowAt and DrawControl never see zero.
void MListBox::SetItemHeight(int height) {
    m_itemHeight = std::max(1, height);
    Relayout();
}

// The selection is cleared if its row is removed and shifted up if it was below. An editor open on
// the removed row is hidden. Returns the remaining count, not the index.
int MListBox::DeleteItem(int index) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return -1;
        }
        m_items.erase(m_items.begin() + index);
        if (m_selected == index) {
            m_selected = -1;
        } else if (m_selected > index) {
            --m_selected;
        }
    }
    if (m_editItem == index) {
        HideEdit();
    }
    Relayout();
    return GetItemCount();
}

// The editor is hidden before the lock is taken, and hover is reset here too, unlike DeleteItem.
void MListBox::DeleteAllItems() {
    HideEdit();
    {
        std::lock_guard lock(m_itemLock);
        m_items.clear();
        m_selected = -1;
        m_hover = -1;
    }
    Relayout();
}

// Rows are laid out from the top of the control's rect without any scroll offset; out-of-range
// indexes give an empty rect.
CRect MListBox::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        return CRect();
    }
    const CRect r = GetRect();
    return CRect(r.left, r.top + index * m_itemHeight, r.right, r.top + (index + 1) * m_itemHeight);
}

CString MListBox::GetItemText(int index) const {
    std::lock_guard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return L"";
    }
    return m_items[index].text;
}

void MListBox::SetImageList(MImageList* images) {
    m_images = images;
    UpdateControl(1, 0);
}

// The selection follows the moved item. Returns 0 or 1 rather than the -1 used by the other index
// operations.
int MListBox::SwapItem(int a, int b) {
    {
        std::lock_guard lock(m_itemLock);
        const int n = static_cast<int>(m_items.size());
        if (a < 0 || b < 0 || a >= n || b >= n) {
            return 0;
        }
        std::swap(m_items[a], m_items[b]);
        if (m_selected == a) {
            m_selected = b;
        } else if (m_selected == b) {
            m_selected = a;
        }
    }
    UpdateControl(1, 0);
    return 1;
}

// The edit child is created once, on first use, and reused afterwards. It is placed over the row
// inset by 2 px, filled with the row's text and shown; m_editItem marks the row so DrawControl
// skips its text while editing.
int MListBox::ShowEdit(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return 0;
    }
    if (m_edit == nullptr) {
        m_edit = new MEdit(this, kEditId, GetItemRect(index), L"", 1, 1);
        m_edit->SetTextColor(0xFFFFFFFF);
        if (PaintManager* manager = GetManager()) {
            m_edit->SetManager(manager);
        }
        AppendChild(m_edit, 1);
    }
    m_editItem = index;
    CRect row = GetItemRect(index);
    row.DeflateRect(2, 2);
    m_edit->SetControlRect(row);
    m_edit->SetEditText(GetItemText(index).c_str());
    m_edit->SetVisible(1, 1);
    m_edit->ShowEdit();
    return 1;
}

void MListBox::HideEdit() {
    if (m_edit != nullptr && m_edit->IsEditShowing()) {
        m_edit->HideEdit();
    }
}

// Only messages from the editor are handled here; everything else goes to the panel.
long MListBox::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
    if (id != kEditId) {
        return MPanel::OnMessage(id, code, wParam, lParam);
    }
    if (code == 29) {
        // exchange makes the commit happen once: a second code 29 finds -1 and does nothing. The
        // text is written back, the editor hidden and code 29 forwarded with the row index.
        const int index = m_editItem.exchange(-1);
        if (index >= 0) {
            ModifyItemString(index, m_edit->GetEditText().c_str());
            m_edit->SetVisible(0, 1);
            SendMessageW(29, static_cast<unsigned>(index), 0);
        }
    }
    return 0;
}

// Returns -1 left of, right of or above the rect and below the last row. Example: top 0, row
// height 20, y 45 gives row 2.
int MListBox::RowAt(CPoint contentPoint) const {
    const CRect r = GetRect();
    if (contentPoint.x < r.left || contentPoint.x >= r.right || contentPoint.y < r.top) {
        return -1;
    }
    const int row = (contentPoint.y - r.top) / std::max(1, m_itemHeight.load());
    return row < GetItemCount() ? row : -1;
}

// Redraws only when the hovered row changes, and claims the move only while over a row.
int MListBox::OnControlMouseMove(unsigned, CPoint point) {
    const int row = RowAt(point);
    if (m_hover.exchange(row) != row) {
        UpdateControl(1, 0);
    }
    return row >= 0 ? 1 : 0;
}

// Selects the row and notifies the owner with code 1 even if the row was already selected.
int MListBox::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled()) {
        return 0;
    }
    const int row = RowAt(point);
    if (row < 0) {
        return 0;
    }
    SetCurSel(row);
    SendMessageW(1, static_cast<unsigned>(row), 0);
    return 1;
}

// With editing enabled, a double click on a row opens the editor instead of selecting; otherwise
// it acts as a single press.
int MListBox::OnControlLButtonDblClk(unsigned flags, CPoint point) {
    const int row = RowAt(point);
    if (m_editEnabled && row >= 0) {
        return ShowEdit(row);
    }
    return OnControlLButtonDown(flags, point);
}

// Sends code 5 with the current selection, which may differ from the clicked row or be -1, since a
// right click does not select.
int MListBox::OnControlRButtonUp(unsigned, CPoint point) {
    if (!IsEnabled() || RowAt(point) < 0) {
        return 0;
    }
    SendMessageW(5, static_cast<unsigned>(m_selected.load()), 0);
    return 1;
}

// Rows are drawn shifted up by m_scrollY, starting from the first row at least partly visible.
// Example: scroll 45 and height 20 give first row 2, whose top sits 5 px above the rect. The loop
// stops at the first row below the bottom, and rows end 6 px short of the right edge.
void MListBox::DrawControl(HDC& hdc, CRect) {
    if (hdc == nullptr) {
        return;
    }
    const CRect r = GetRect();
    Graphics g(hdc);
    g.SetClip(r);
    g.FillRect(r, 0xFF1B1D20);
    const int h = m_itemHeight;
    const int top = r.top - m_scrollY;
    const Font font = MakeFont();
    // The lock is held for the rest of the painting, so text and images cannot change mid-paint.
    std::lock_guard lock(m_itemLock);
    const int first = std::max(0, (r.top - top) / std::max(1, h));
    for (int i = first; i < static_cast<int>(m_items.size()); ++i) {
        const CRect row(r.left, top + i * h, r.right - 6, top + (i + 1) * h);
        if (row.top >= r.bottom) {
            break;
        }
        if (i == m_selected) {
            g.FillRect(row, kRowSelected);
        } else if (i == m_hover) {
            g.FillRect(row, kRowHover);
        }
        int x = row.left + 8;
        // The icon is centred vertically in the row and the text starts 6 px after it.
        if (m_images != nullptr && m_items[i].image >= 0) {
            const CSize icon = m_images->GetIconSize();
            const CRect iconRect(x, row.top + (h - icon.cy) / 2, x + icon.cx,
                                 row.top + (h + icon.cy) / 2);
            m_images->DrawItemIcon(g, iconRect, m_items[i].image);
            x += icon.cx + 6;
        }
        // The row's background and icon are still drawn, but its text is left to the editor on
        // top.
        if (i == m_editItem) {
            continue;
        }
        TextFormat f;
        f.vAlign = DT_VCENTER;
        f.ellipsis = true;
        g.DrawString(m_items[i].text, CRect(x, row.top, row.right - 4, row.bottom), font,
                     i == m_selected ? Manager::GetSelectColor().argb : GetTextColor(), f);
    }
    g.ResetClip();
}

// ---- MTabCtrl ----

MTabCtrl::MTabCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled, 1) {
    // The tab control turns off panel scrolling.
    m_scrollEnabled = 0;
}

// frameCount -1 selects 3 frames; other values are raised to at least 1. With an image, each frame
// is the image width divided by the count, e.g. 300 px over 3 frames gives 100. The button width
// comes from width if positive, else the frame width, else the default tab width; its position is
// provisional until RefreshItems.
int MTabCtrl::InsertItem(unsigned id, const wchar_t* text, const wchar_t* imageFile, MControl* page,
                         int frameCount, int width) {
    TabItemInfo info;
    info.id = id;
    info.text = text != nullptr ? text : L"";
    info.page = page;
    info.frameCount = frameCount == -1 ? 3 : std::max(1, frameCount);
    if (imageFile != nullptr && *imageFile != L'\0') {
        if (auto image = MRender::LoadImageFromFile(Manager::GetThemeFile(imageFile))) {
            info.frameWidth = image->GetWidth() / info.frameCount;
            info.frameHeight = image->GetHeight();
            info.image = std::move(image);
        }
    }
    const int buttonWidth = width > 0             ? width
                            : info.frameWidth > 0 ? info.frameWidth
                                                  : m_tabWidth.load();
    const CRect r = GetRect();
    info.button = CRect(r.left, r.top, r.left + buttonWidth, r.bottom);
    return InsertItem(GetItemCount(), info);
}

// m_tooltips is kept the same length and order as m_items. A newly inserted page that is not the
// selection is hidden.
int MTabCtrl::InsertItem(int index, TabItemInfo& info) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index > static_cast<int>(m_items.size())) {
            return -1;
        }
        m_items.insert(m_items.begin() + index, info);
        m_tooltips.insert(m_tooltips.begin() + index, CString());
        if (m_selected >= index) {
            ++m_selected;
        }
    }
    if (info.page != nullptr && index != m_selected) {
        info.page->SetVisible(0, 1);
    }
    RefreshItems();
    return index;
}

// Same selection rules as the list box: cleared when its tab is removed, shifted when a tab before
// it goes.
int MTabCtrl::DeleteItem(int index) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return -1;
        }
        m_items.erase(m_items.begin() + index);
        m_tooltips.erase(m_tooltips.begin() + index);
        if (m_selected == index) {
            m_selected = -1;
        } else if (m_selected > index) {
            --m_selected;
        }
    }
    RefreshItems();
    return GetItemCount();
}

int MTabCtrl::GetItemCount() const {
    std::lock_guard lock(m_itemLock);
    return static_cast<int>(m_items.size());
}

int MTabCtrl::GetItemInfo(int index, TabItemInfo& info) const {
    std::lock_guard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    info = m_items[index];
    return 1;
}

// Pages and their target visibility are copied under the lock so SetVisible runs without it. The
// previous selection is kept in m_previous, and code 1 is sent before the pages switch. Returns 0
// for an invalid or already selected index.
int MTabCtrl::SetSelectItem(int index) {
    std::vector<std::pair<MControl*, bool>> pages;
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size()) || index == m_selected) {
            return 0;
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            pages.emplace_back(m_items[i].page, static_cast<int>(i) == index);
        }
    }
    m_previous = m_selected.exchange(index);
    SendMessageW(1, static_cast<unsigned>(index), 0);
    for (auto& [page, shown] : pages) {
        if (page != nullptr) {
            page->SetVisible(shown ? 1 : 0);
        }
    }
    UpdateControl(1, 0);
    return 1;
}

unsigned MTabCtrl::GetItemID(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].id : 0;
}

int MTabCtrl::SetItemText(int index, const wchar_t* text) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return 0;
        }
        m_items[index].text = text != nullptr ? text : L"";
    }
    UpdateControl(1, 0);
    return 1;
}

// Hidden tabs keep their slot in the vector but are skipped by layout, drawing and hit tests.
int MTabCtrl::SetItemVisible(int index, int visible) {
    {
        std::lock_guard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return 0;
        }
        m_items[index].visible = visible ? 1 : 0;
    }
    RefreshItems();
    return 1;
}

int MTabCtrl::GetItemVisible(int index) const {
    std::lock_guard lock(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].visible : 0;
}

// Sets every existing button's width and the default width used for later ones.
void MTabCtrl::SetItemWidth(int width) {
    {
        std::lock_guard lock(m_itemLock);
        for (TabItemInfo& item : m_items) {
            item.button.right = item.button.left + width;
        }
    }
    m_tabWidth = width;
    RefreshItems();
}

void MTabCtrl::SetItemHeight(int height) {
    SetTabCtrlHeight(height);
}
void MTabCtrl::SetTabCtrlWidth(int width) {
    SetItemWidth(width);
}

void MTabCtrl::SetTabCtrlHeight(int height) {
    m_tabHeight = height;
    RefreshItems();
}

// Left padding offsets the first button; right padding is the gap after each horizontal button.
void MTabCtrl::SetLeftRightPading(int left, int right) {
    m_padLeft = left;
    m_padRight = right;
    RefreshItems();
}

// Top padding offsets the first button; bottom padding is the gap after each vertical button.
void MTabCtrl::SetTopBottomPading(int top, int bottom) {
    m_padTop = top;
    m_padBottom = bottom;
    RefreshItems();
}

// Hiding the bar stops its drawing and makes PtInTabButton report no hit.
void MTabCtrl::SetTabCtrlVisible(int visible) {
    m_barVisible = visible;
    UpdateControl(1, 0);
}

void MTabCtrl::SetTabType(TAB_TYPE type) {
    m_type = type;
    RefreshItems();
}

void MTabCtrl::SetAirBladderInfo(int index, const wchar_t* text) {
    SetTabTooltip(index, text);
}

// Out-of-range indexes are ignored.
void MTabCtrl::SetTabTooltip(int index, const wchar_t* text) {
    std::lock_guard lock(m_itemLock);
    if (index >= 0 && index < static_cast<int>(m_tooltips.size())) {
        m_tooltips[index] = text != nullptr ? text : L"";
    }
}

void MTabCtrl::ClearTabTooltip() {
    std::lock_guard lock(m_itemLock);
    for (CString& t : m_tooltips) {
        t.clear();
    }
}

// Buttons are placed in order, left to right, or top to bottom for TAB_VERTICAL. Each keeps its
// own width, falling back to the default and never below 1; height is m_tabHeight or the full
// control height. Example: padLeft 4, padRight 2, width 80 give 4–84 and 86–166. Hidden tabs get a
// zero-height rect at the cursor and do not advance it, keeping their width for when they are
// shown.
void MTabCtrl::RefreshItems() {
    {
        std::lock_guard lock(m_itemLock);
        const CRect r = GetRect();
        int x = r.left + m_padLeft;
        int y = r.top + m_padTop;
        const int height = m_tabHeight > 0 ? m_tabHeight.load() : r.Height();
        for (TabItemInfo& item : m_items) {
            const int width =
                std::max(1, item.button.Width() > 0 ? item.button.Width() : m_tabWidth.load());
            if (!item.visible) {
                item.button = CRect(x, y, x + width, y);
                continue;
            }
            if (m_type == TAB_VERTICAL) {
                item.button = CRect(x, y, x + width, y + height);
                y += height + m_padBottom;
            } else {
                item.button = CRect(x, y, x + width, y + height);
                x += width + m_padRight;
            }
        }
    }
    UpdateControl(1, 0);
}

void MTabCtrl::RefreshItemData() {
    RefreshItems();
}

// Returns the first visible button containing the point, or -1 when the bar is hidden.
int MTabCtrl::PtInTabButton(CPoint point) const {
    if (!m_barVisible) {
        return -1;
    }
    std::lock_guard lock(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].visible && m_items[i].button.PtInRect(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only the class name MTabLayout produces a page; it shares this control's manager and is added as
// a child.
MControl* MTabCtrl::CreatePanel(const wchar_t* className, unsigned id, CRect rect) {
    if (className == nullptr || std::wstring(className) != L"MTabLayout") {
        return nullptr;
    }
    auto* page = new MTabLayout(this, id, rect, 1);
    page->SetRunTimer(1);
    if (PaintManager* manager = GetManager()) {
        page->SetManager(manager);
    }
    AppendChild(page, 1);
    return page;
}

// The frame index is 2 for the selected tab, 1 for hover and 0 otherwise, clamped to the image's
// frame count, so a single-frame image always uses frame 0. The source column is frame times frame
// width, and the drawn size never exceeds the button. With an image the text sits in its lowest 24
// px; without one, only hovered and selected tabs get a fill.
void MTabCtrl::DrawControl(HDC& hdc, CRect) {
    if (hdc == nullptr || !m_barVisible) {
        return;
    }
    Graphics g(hdc);
    const Font font = MakeFont();
    std::lock_guard lock(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const TabItemInfo& item = m_items[i];
        if (!item.visible) {
            continue;
        }
        const int frame = static_cast<int>(i) == m_selected ? 2
                          : static_cast<int>(i) == m_hover  ? 1
                                                            : 0;
        const CRect b = item.button;
        CRect text = b;
        if (item.image) {
            const int f = std::min(frame, item.frameCount - 1);
            g.DrawImage(item.image.get(),
                        CRect(b.left, b.top, b.left + std::min(b.Width(), item.frameWidth),
                              b.top + std::min(b.Height(), item.frameHeight)),
                        f * item.frameWidth, 0, std::min(b.Width(), item.frameWidth),
                        std::min(b.Height(), item.frameHeight));
            text.top = b.top + std::min(b.Height(), item.frameHeight) - 24;
            text.bottom = b.top + std::min(b.Height(), item.frameHeight);
        } else if (frame != 0) {
            g.FillRect(b, frame == 2 ? 0xFF2C3A4A : 0xFF24282E);
        }
        TextFormat f;
        f.hAlign = DT_CENTER;
        f.vAlign = DT_VCENTER;
        g.DrawString(item.text, text, font,
                     frame == 2 ? Manager::GetSelectColor().argb : GetTextColor(), f);
    }
}

// The tooltip is set or cleared only when the hovered tab changes; an empty tooltip clears it.
int MTabCtrl::OnControlMouseMove(unsigned, CPoint point) {
    const int hover = PtInTabButton(point);
    if (m_hover.exchange(hover) != hover) {
        UpdateControl(1, 0);
        PaintManager* manager = GetManager();
        CString tip;
        {
            std::lock_guard lock(m_itemLock);
            if (hover >= 0 && hover < static_cast<int>(m_tooltips.size())) {
                tip = m_tooltips[hover];
            }
        }
        if (manager != nullptr) {
            if (!tip.empty()) {
                std::lock_guard lock(m_itemLock);
                manager->SetTooltip(tip.c_str(), m_items[hover].button);
            } else {
                manager->ClearTooltip();
            }
        }
    }
    return hover >= 0 ? 1 : 0;
}

// Code 9 is sent for every press on a tab, before SetSelectItem, which sends code 1 only if the
// selection changes.
int MTabCtrl::OnControlLButtonDown(unsigned, CPoint point) {
    const int index = PtInTabButton(point);
    if (index < 0 || !IsEnabled()) {
        return 0;
    }
    SendMessageW(9, static_cast<unsigned>(index), 0);
    SetSelectItem(index);
    return 1;
}

}  // namespace DUI

namespace {
// All three classes are registered with both factory flags combined.
constexpr unsigned kBoth = DUI::kWindowFactory | DUI::kContainerFactory;
}  // namespace

TESSEL_REGISTER_CONTROL(MListBox, L"MListBox", kBoth, new DUI::MListBox(p, id, r, v))
TESSEL_REGISTER_CONTROL(MTabCtrl, L"MTabCtrl", kBoth, new DUI::MTabCtrl(p, id, r, v, e))
TESSEL_REGISTER_CONTROL(MTabLayout, L"MTabLayout", kBoth, new DUI::MTabLayout(p, id, r, v))
