/*
 * Implements the static display controls: a text label, a picture drawn from a frame strip in
 * several layouts, and subclasses that add a hover outline, a timed reveal, frame animation, a
 * gradient fill and a rounded fill. Most of them paint into the control's memory DC only when
 * BeginCachedDraw returns true, then call EndCachedDraw to hand the result to the target DC.
 * Setters that change what is painted end in UpdateControl or Changed, so the cached drawing is
 * redone. The two timed controls set m_runTimer in their constructors, call AddMTimer when
 * started, and advance their state in OnControlTimer. Every class is registered with the control
 * factory at the end.
 */
#include "tessel/controls/static_controls.h"

#include "state_cache.h"
#include "tessel/core/control_factory.h"
#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/platform/image_io.h"
#include "tessel/platform/text.h"
#include "tessel/platform/window.h"

namespace DUI {

// ---- MText ----

MText::MText(MObject* parent, unsigned id, CRect rect, const wchar_t* caption, int visible)
    : MControlFont(parent, id, rect, caption, visible, 0, 1) {}

// The value is normalised to 0 or 1 before the exchange, so calling with 5 after 1 counts as no
// change and causes no redraw.
void MText::EnableMultiLine(int enable) {
    if (m_multiLine.exchange(enable ? 1 : 0) != (enable ? 1 : 0)) {
        UpdateControl(1, 0);
    }
}

// Painting uses local coordinates (0,0,width,height) because the target is the memory DC.
// EndCachedDraw runs even when nothing was repainted.
void MText::DrawControl(HDC& hdc, CRect) {
    if (BeginCachedDraw(hdc)) {
        const CRect r = GetRect();
        CRect local(0, 0, r.Width(), r.Height());
        const CString text = GetTitle();
        if (m_drawWithGDI) {
            unsigned format = m_hAlign | m_vAlign;
            // A multi-line label wraps at words. A single-line label is kept to one line and cut
            // with an ellipsis at the end.
            format |= m_multiLine ? DT_WORDBREAK : (DT_SINGLELINE | DT_END_ELLIPSIS);
            HDC mem = GetMemDC();
            MRender::DrawTextW(mem, local, text.c_str(), GetTextColor(), GetGDIFont(), format);
        } else {
            Graphics g(GetMemDC());
            DrawText(g, text, local, m_multiLine != 0, false);
        }
    }
    EndCachedDraw(hdc);
}

// ---- MPicture ----

MPicture::MPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    // Stays 1 until an image load reports its real frame count.
    m_frameCount = 1;
}

// Every setter below that changes the picture ends here. It marks the control for update and asks
// for a redraw.
void MPicture::Changed() {
    SetUpdate(0, 0);
    UpdateControl(1, 0);
}

// If loading fails, the strip keeps its previous image, and m_frame and m_frameCount are left as
// they were. On success, display restarts at frame 0.
int MPicture::SetImage(const wchar_t* file, int count) {
    if (!m_picture.Load(file, count)) {
        return 0;
    }
    m_frameCount = m_picture.Count();
    m_frame = 0;
    Changed();
    return 1;
}

int MPicture::SetImage(unsigned id, CString type, int count) {
    if (!m_picture.Load(id, type, count)) {
        return 0;
    }
    m_frameCount = m_picture.Count();
    m_frame = 0;
    Changed();
    return 1;
}

int MPicture::SetShowMode(enumShowMode mode, int parameter) {
    // Returns 0 when nothing would change. The parameter only counts in FRAME mode, so switching
    // to NORMAL again with a different parameter still returns 0.
    if (m_mode == mode && (mode != SHOW_MODE_FRAME || m_parameter == parameter)) {
        return 0;
    }
    m_mode = mode;
    if (mode == SHOW_MODE_FRAME) {
        m_parameter = parameter;
    }
    Changed();
    return 1;
}

// The four values are the nine-slice border widths. This call always switches to MID mode and
// redraws, even if nothing differs.
void MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    m_mid = CRect(left, top, right, bottom);
    m_mode = SHOW_MODE_MID;
    Changed();
}

// The rectangle is measured inside the current frame. An empty one means the whole frame (see
// SHOW_MODE_CUSTOM below).
void MPicture::SetCustomRect(CRect source) {
    m_custom = source;
    Changed();
}

void MPicture::SetCurFrame(int frame) {
    // The range check uses the strip's own count, not m_frameCount. An out-of-range frame is
    // ignored silently.
    if (frame < 0 || frame >= m_picture.Count()) {
        return;
    }
    if (m_frame.exchange(frame) != frame) {
        Changed();
    }
}

void MPicture::DrawPicture(Graphics& g, const CRect& dest) {
    if (!m_picture.Loaded()) {
        return;
    }
    const int frame = m_frame;
    const int fw = m_picture.FrameWidth();
    const int fh = m_picture.FrameHeight();
    switch (m_mode.load()) {
        case SHOW_MODE_NORMAL: {
            // The alignment values match the DT_ flags MText combines: 0 left, 2 right, anything
            // else centred. For example, with a dest width of 100 and fw 40, centring gives x =
            // left + 30. Vertically, 0 is top, 8 is bottom and anything else is centred.
            const int x = m_hAlign == 0   ? dest.left
                          : m_hAlign == 2 ? dest.right - fw
                                          : dest.left + (dest.Width() - fw) / 2;
            const int y = m_vAlign == 0   ? dest.top
                          : m_vAlign == 8 ? dest.bottom - fh
                                          : dest.top + (dest.Height() - fh) / 2;
            m_picture.DrawAt(g, frame, x, y);
            break;
        }
        case SHOW_MODE_TILE: {
            g.SetClip(dest);
            // Each step is at least 1, so a zero-sized frame cannot stall the loops. The clip
            // keeps the partial last tiles inside dest.
            for (int y = dest.top; y < dest.bottom; y += std::max(1, fh)) {
                for (int x = dest.left; x < dest.right; x += std::max(1, fw)) {
                    m_picture.DrawAt(g, frame, x, y);
                }
            }
            g.ResetClip();
            break;
        }
        case SHOW_MODE_FRAME: {
            // FRAME mode uses one uniform border width on all four sides of the nine-slice.
            const int b = m_parameter;
            m_picture.DrawNine(g, frame, dest, b, b, b, b);
            break;
        }
        case SHOW_MODE_MID:
            m_picture.DrawNine(g, frame, dest, m_mid.left, m_mid.top, m_mid.right, m_mid.bottom);
            break;
        case SHOW_MODE_CUSTOM: {
            // The source x is shifted by the frame's position in the strip. For frame 2, fw 30 and
            // s.left 5, the source starts at x 65.
            const CRect s = m_custom.IsRectEmpty() ? CRect(0, 0, fw, fh) : m_custom;
            g.DrawImage(m_picture.Get(), dest, frame * fw + s.left, s.top, s.Width(), s.Height());
            break;
        }
        default:
            // Any other mode stretches the whole frame over dest.
            m_picture.Draw(g, frame, dest);
            break;
    }
}

void MPicture::DrawControl(HDC& hdc, CRect) {
    if (BeginCachedDraw(hdc)) {
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        DrawPicture(g, CRect(0, 0, r.Width(), r.Height()));
    }
    EndCachedDraw(hdc);
}

// ---- CPhotoFrame ----

int CPhotoFrame::SetPhotoFrame(const wchar_t* file) {
    // The outline is loaded as a single frame. Changed runs even when the load fails.
    const bool ok = m_photoFrame.Load(file, 1);
    Changed();
    return ok ? 1 : 0;
}

int CPhotoFrame::SetPhotoFrame(unsigned id, CString type) {
    const bool ok = m_photoFrame.Load(id, type, 1);
    Changed();
    return ok ? 1 : 0;
}

void CPhotoFrame::DrawControl(HDC& hdc, CRect paint) {
    MPicture::DrawControl(hdc, paint);
    // The outline is painted straight onto hdc, after the cached picture, in window coordinates
    // and with fixed 4-pixel borders. It only appears while the pointer is over the control.
    if (m_hover && m_photoFrame.Loaded() && hdc != nullptr) {
        Graphics g(hdc);
        m_photoFrame.DrawNine(g, 0, GetRect(), 4, 4, 4, 4);
    }
}

int CPhotoFrame::OnControlMouseMove(unsigned, CPoint point) {
    // When the control is disabled, m_hover is left as it was.
    if (!IsEnabled()) {
        return 0;
    }
    const int inside = GetRect().PtInRect(point) ? 1 : 0;
    // Repaints only when the hover state actually flips.
    if (m_hover.exchange(inside) != inside) {
        UpdateControl(0, 0);
    }
    return inside;
}

int CPhotoFrame::OnControlLButtonDown(unsigned, CPoint point) {
    if (!IsEnabled() || !GetRect().PtInRect(point)) {
        return 0;
    }
    // A press inside sends message 1. A release inside after that press sends message 2.
    m_pressing = 1;
    SendMessageW(1, 0, 0);
    return 1;
}

int CPhotoFrame::OnControlLButtonUp(unsigned, CPoint point) {
    // The exchange clears m_pressing on every release, so a release outside ends the press without
    // sending anything.
    if (m_pressing.exchange(0) != 0 && GetRect().PtInRect(point)) {
        SendMessageW(2, 0, 0);
        return 1;
    }
    return 0;
}

// ---- CSliderPicture ----

CSliderPicture::CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPicture(parent, id, rect, visible, enabled) {
    m_runTimer = 1;
}

// The tick count always restarts. m_step only returns to 0 when starting, so stopping freezes the
// reveal at its current step.
void CSliderPicture::SetRun(int run, SLIDER_MODE mode) {
    m_mode = mode;
    m_run = run ? 1 : 0;
    m_ticks = 0;
    if (run) {
        m_step = 0;
        AddMTimer();
    }
    InvalidateRect(nullptr, 0);
}

int CSliderPicture::OnControlTimer() {
    if (!m_run) {
        return 0;
    }
    // m_ticks is never reset here. After an initial delay of kTickThreshold - 1 ticks, every later
    // tick advances m_step by one. The run stops once m_step reaches 100, that is, after 100
    // advancing ticks.
    if (++m_ticks < kTickThreshold) {
        return 0;
    }
    if (++m_step >= 100) {
        m_step = 100;
        m_run = 0;
    }
    const RECT r = GetRect();
    InvalidateRect(&r, 0);
    return 1;
}

void CSliderPicture::DrawControl(HDC& hdc, CRect paint) {
    // Without a target DC nothing is drawn. This method does not call EndCachedDraw: it copies the
    // revealed part itself.
    if (hdc == nullptr) {
        return;
    }
    if (BeginCachedDraw(hdc)) {
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        DrawPicture(g, CRect(0, 0, r.Width(), r.Height()));
    }
    (void)paint;
    // Only the revealed part of the cached picture reaches the frame.
    const CRect r = GetRect();
    const int step = m_step;
    CRect shown(0, 0, r.Width(), r.Height());
    switch (m_mode.load()) {
        case SLIDER_TOP_TO_BOTTOM:
            // For example, with a height of 80 and step 25, bottom becomes 20, so the top quarter
            // shows. RIGHT_TO_LEFT with a width of 200 and step 25 sets left to 150. Any other
            // mode reveals from the left edge.
            shown.bottom = r.Height() * step / 100;
            break;
        case SLIDER_RIGHT_TO_LEFT:
            shown.left = r.Width() - r.Width() * step / 100;
            break;
        default:
            shown.right = r.Width() * step / 100;
            break;
    }
    // At step 0 the rectangle is empty and nothing is copied.
    if (!shown.IsRectEmpty() && GetMemDC() != nullptr) {
        hdc->CopyFrom(*GetMemDC(), shown, r.left + shown.left, r.top + shown.top);
    }
}

// ---- CGifPicture ----

CGifPicture::CGifPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPicture(parent, id, rect, visible, enabled) {
    m_runTimer = 1;
}

// The old frames are only dropped after the new file loads. For an animation, each frame is kept
// in m_frames, the strip gets a copy of the first frame as a single frame, and count is ignored. A
// single image becomes a strip of count frames.
int CGifPicture::SetImage(const wchar_t* file, int count) {
    if (file == nullptr) {
        return 0;
    }
    auto frames = LoadAnimationFile(WideToUtf8(Manager::GetThemeFile(file)));
    if (frames.empty()) {
        return 0;
    }
    m_frames.clear();
    if (frames.size() > 1) {
        for (auto& f : frames) {
            m_frames.push_back(std::move(f.image));
        }
        m_picture.Adopt(m_frames.front()->Clone(), 1);
    } else {
        m_picture.Adopt(std::move(frames.front().image), count);
    }
    m_frameCount = GetFrameCount();
    m_frame = 0;
    Changed();
    return 1;
}

int CGifPicture::GetFrameCount() const {
    // Returns the number of animation frames if there are any, otherwise the strip's count, or 0
    // when nothing is loaded.
    return m_frames.empty() ? (m_picture.Loaded() ? m_picture.Count() : 0)
                            : static_cast<int>(m_frames.size());
}

int CGifPicture::SetRunState(int run, int frame) {
    const int count = GetFrameCount();
    // A single image cannot run. The start frame is clamped: with 4 frames, a frame of 9 becomes
    // 3.
    if (count <= 1) {
        return 0;
    }
    m_run = run ? 1 : 0;
    m_ticks = 0;
    m_frame = std::clamp(frame, 0, count - 1);
    if (run) {
        AddMTimer();
    }
    Changed();
    return 1;
}

int CGifPicture::OnControlTimer() {
    // In mouse mode, the animation pauses while the pointer is outside.
    if (!m_run || (m_mouseActive && !m_inside)) {
        return 0;
    }
    // Advances one frame every 5 ticks and wraps around: with 3 frames, 0 → 1 → 2 → 0.
    if (++m_ticks % 5 != 0) {
        return 0;
    }
    const int count = GetFrameCount();
    m_frame = count > 0 ? (m_frame + 1) % count : 0;
    Changed();
    return 1;
}

int CGifPicture::OnControlMouseMove(unsigned, CPoint point) {
    const int inside = GetRect().PtInRect(point) ? 1 : 0;
    const int before = m_inside.exchange(inside);
    // In mouse mode, entering the control restarts the animation from frame 0 with a fresh tick
    // count.
    if (m_mouseActive && inside && !before) {
        m_frame = 0;
        m_ticks = 0;
        Changed();
    }
    return inside;
}

void CGifPicture::DrawControl(HDC& hdc, CRect paint) {
    // A non-animated image is drawn through the MPicture layout modes.
    if (m_frames.empty()) {
        MPicture::DrawControl(hdc, paint);
        return;
    }
    if (BeginCachedDraw(hdc)) {
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        // The clamp keeps the index inside m_frames, even if m_frame was set for a larger set.
        const Image* image = m_frames[std::clamp<size_t>(m_frame, 0, m_frames.size() - 1)].get();
        // The frame is centred: a width of 100 and an image of 60 give x 20. A larger image gets a
        // negative offset and is cropped on both sides.
        const int x = (r.Width() - image->GetWidth()) / 2;
        const int y = (r.Height() - image->GetHeight()) / 2;
        g.DrawImage(image, x, y);
    }
    EndCachedDraw(hdc);
}

// ---- CArea ----

CArea::CArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1) {}

void CArea::SetTransparent(int from, int to, DWORD color) {
    // Both percentages are clamped to 0..100.
    m_from = std::clamp(from, 0, 100);
    m_to = std::clamp(to, 0, 100);
    m_color = color;
    UpdateControl(1, 0);
}

void CArea::SetDirection(bool vertical) {
    m_vertical = vertical;
    UpdateControl(1, 0);
}

void CArea::SetFrame(int flag, DWORD color, int width) {
    m_frame = flag;
    m_frameColor = color;
    // The border width is at least 1.
    m_frameWidth = std::max(1, width);
    UpdateControl(1, 0);
}

// The smaller percentage sets the starting alpha and the larger sets the ending alpha, so the
// argument order does not change the direction. For from 20 and to 60: start = 255 - 51 = 204 and
// end = 40 * 255 / 100 = 102. With n 11 and i 5, this gives 204 - 51 = 153. A span of 0 or 1
// pixels returns start.
BYTE CArea::AlphaAt(int i, int n) const {
    const int from = m_from;
    const int to = m_to;
    const int start = 255 - std::min(from, to) * 255 / 100;
    const int end = (100 - std::max(from, to)) * 255 / 100;
    if (n <= 1) {
        return static_cast<BYTE>(start);
    }
    return static_cast<BYTE>(start + (end - start) * i / (n - 1));
}

void CArea::DrawControl(HDC& hdc, CRect) {
    if (BeginCachedDraw(hdc)) {
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        const DWORD c = m_color;
        // Both percentages at 0 means a solid fill with alpha 254. Otherwise the gradient is
        // painted one pixel line at a time.
        const bool opaque = m_from == 0 && m_to == 0;
        if (opaque) {
            g.FillRect(CRect(0, 0, r.Width(), r.Height()),
                       MakeARGB(254, GetRValue(c), GetGValue(c), GetBValue(c)));
        } else if (m_vertical) {
            for (int y = 0; y < r.Height(); ++y) {
                g.FillRect(
                    CRect(0, y, r.Width(), y + 1),
                    MakeARGB(AlphaAt(y, r.Height()), GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        } else {
            for (int x = 0; x < r.Width(); ++x) {
                g.FillRect(
                    CRect(x, 0, x + 1, r.Height()),
                    MakeARGB(AlphaAt(x, r.Width()), GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        }
        // The border is only drawn over a solid fill.
        if (opaque && m_frame) {
            const float w = static_cast<float>(m_frameWidth.load());
            g.DrawRect(CRect(0, 0, r.Width(), r.Height()), m_frameColor, w);
        }
    }
    EndCachedDraw(hdc);
}

// ---- CRoundArea ----

CRoundArea::CRoundArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1) {}

void CRoundArea::SetColor(Color color) {
    m_color = color.argb;
    UpdateControl(1, 0);
}

void CRoundArea::SetRadius(int radius) {
    // Negative radii become 0.
    m_radius = std::max(0, radius);
    UpdateControl(1, 0);
}

void CRoundArea::DrawControl(HDC& hdc, CRect) {
    if (BeginCachedDraw(hdc)) {
        Graphics g(GetMemDC());
        const CRect r = GetRect();
        g.RoundRect(0, 0, static_cast<float>(r.Width()), static_cast<float>(r.Height()),
                    static_cast<float>(m_radius.load()), 0, 0, true, m_color);
    }
    EndCachedDraw(hdc);
}

}  // namespace DUI

namespace {
// Registers a control with both the window factory and the container factory.
constexpr unsigned kBoth = DUI::kWindowFactory | DUI::kContainerFactory;
}  // namespace

// CRoundArea is registered only with the container factory, the others with both. CArea and
// CRoundArea pass a fixed 1 as their last constructor argument.
TESSEL_REGISTER_CONTROL(CArea, L"CArea", kBoth, new DUI::CArea(p, id, r, v, 1))
TESSEL_REGISTER_CONTROL(MText, L"MText", kBoth, new DUI::MText(p, id, r, t, v))
TESSEL_REGISTER_CONTROL(MPicture, L"MPicture", kBoth, new DUI::MPicture(p, id, r, v, e))
TESSEL_REGISTER_CONTROL(CPhotoFrame, L"CPhotoFrame", kBoth, new DUI::CPhotoFrame(p, id, r, v, e))
TESSEL_REGISTER_CONTROL(CSliderPicture, L"CSliderPicture", kBoth,
                        new DUI::CSliderPicture(p, id, r, v, e))
TESSEL_REGISTER_CONTROL(CGifPicture, L"CGifPicture", kBoth, new DUI::CGifPicture(p, id, r, v, e))
TESSEL_REGISTER_CONTROL(CRoundArea, L"CRoundArea", DUI::kContainerFactory,
                        new DUI::CRoundArea(p, id, r, v, 1))
