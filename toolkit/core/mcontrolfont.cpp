/*
 * Base for controls that show a title in a chosen font, colour and alignment, and can draw frames
 * from an image held by the paint manager. Strings and the cached GDI font are guarded by
 * m_textLock, while the numeric settings are read and swapped as single values. GetGDIFont builds
 * the font on first use, and the title and font setters drop it so the next paint rebuilds it.
 * Visible controls are asked to redraw after each change.
 */
#include "tessel/core/mcontrolfont.h"

#include "tessel/core/manager.h"
#include "tessel/core/paint_manager.h"

namespace DUI {

MControlFont::MControlFont(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                           int visible, int enabled, int responsive)
    : MControl(parent, id, rect, visible, enabled, responsive),
      m_title(title != nullptr ? title : L""),
      m_fontName(Manager::GetFontName()),
      m_fontSize(Manager::GetFontWidth()) {}

MControlFont::~MControlFont() = default;

void MControlFont::SetTextFont(CString name) {
    std::lock_guard lock(m_textLock);
    m_fontName = std::move(name);
}

void MControlFont::SetTextColor(Color color) {
    m_textColor = color.GetValue();
}

int MControlFont::SetImage(unsigned resourceId, CString type, int count) {
    PaintManager* manager = GetManager();
    if (manager == nullptr) {
        return 0;
    }
    // Passing 1 first looks the id up among the application's resources.
    ImgResInfo* info = manager->AddImgResInfo(resourceId, type, count, 1);
    if (info == nullptr) {
        // The library's own pictures answer to the same ids (scroll bars).
        info = manager->AddImgResInfo(resourceId, type, count, 0);
    }
    if (info == nullptr) {
        return 0;
    }
    // On failure the previous image and frame sizes stay. On success, the frame size comes from
    // the manager's record and the count from the caller.
    m_frameWidth = info->frameWidth;
    m_frameHeight = info->frameHeight;
    m_frameCount = count;
    m_image = info;
    if (m_visible) {
        UpdateControl(1, 0);
    }
    return 1;
}

int MControlFont::SetImage(const wchar_t* path, int count) {
    PaintManager* manager = GetManager();
    if (manager == nullptr || path == nullptr) {
        return 0;
    }
    ImgResInfo* info = manager->AddImgResInfo(path, count);
    if (info == nullptr) {
        return 0;
    }
    {
        std::lock_guard lock(m_textLock);
        m_imagePath = path;
    }
    m_frameWidth = info->frameWidth;
    m_frameHeight = info->frameHeight;
    m_frameCount = count;
    m_image = info;
    if (m_visible) {
        UpdateControl(1, 0);
    }
    return 1;
}

void MControlFont::SetControlTitle(const wchar_t* title) {
    std::lock_guard lock(m_textLock);
    m_title = title != nullptr ? title : L"";
}

CString MControlFont::GetControlTitle() const {
    std::lock_guard lock(m_textLock);
    return m_title;
}

void MControlFont::SetTitle(const wchar_t* title) {
    // The cached font is dropped before the new title is stored.
    ClearGDIFont();
    SetControlTitle(title);
    if (m_visible) {
        UpdateControl(1, 0);
    }
}

void MControlFont::SetAlignment(unsigned h) {
    // Redraws only if the value changed and the control is visible.
    if (m_hAlign.exchange(h) != h && m_visible) {
        UpdateControl(1, 0);
    }
}

void MControlFont::SetVAlignment(unsigned v) {
    if (m_vAlign.exchange(v) != v && m_visible) {
        UpdateControl(1, 0);
    }
}

void MControlFont::SetAlignment(unsigned h, unsigned v) {
    // Each exchange is a separate statement, so the vertical value is stored even when the
    // horizontal one already changed.
    const bool changed = m_hAlign.exchange(h) != h;
    const bool vChanged = m_vAlign.exchange(v) != v;
    if ((changed || vChanged) && m_visible) {
        UpdateControl(1, 0);
    }
}

void MControlFont::GetAlignment(unsigned& h, unsigned& v) const {
    h = m_hAlign;
    v = m_vAlign;
}

void MControlFont::SetFont(const wchar_t* name, int size, int style) {
    {
        std::lock_guard lock(m_textLock);
        m_fontName = name != nullptr ? name : L"";
        m_gdiFont.reset();
    }
    m_fontSize = size;
    m_fontStyle = style;
    FontChanged();
}

void MControlFont::SetFontName(CString name) {
    {
        std::lock_guard lock(m_textLock);
        m_fontName = std::move(name);
        m_gdiFont.reset();
    }
    FontChanged();
}

void MControlFont::SetFontWidth(int size) {
    m_fontSize = size;
    // ClearGDIFont takes m_textLock itself, so the size is stored first without it.
    ClearGDIFont();
    FontChanged();
}

void MControlFont::SetFontStyle(int style) {
    m_fontStyle = style;
    ClearGDIFont();
    FontChanged();
}

void MControlFont::FontChanged() {
    // The cached drawing holds text in the old font: draw it again (once the control is in a
    // window; before that its first paint draws it anyway).
    if (m_visible && GetManager() != nullptr) {
        UpdateControl(1, 0);
    }
}

CString MControlFont::GetTextFont() const {
    std::lock_guard lock(m_textLock);
    return m_fontName;
}

std::unique_ptr<FontFamily> MControlFont::GetFontFamily(const wchar_t* name) {
    PaintManager* manager = GetManager();
    if (manager == nullptr || name == nullptr) {
        return nullptr;
    }
    FontFamily* family = manager->FindTempFont(name);
    return family != nullptr ? std::make_unique<FontFamily>(*family) : nullptr;
}

// Builds the font once and reuses it until the next clear. The family name is cut to 32
// characters, only the bold, italic and underline bits are kept, and the weight is 700 for bold or
// 400 otherwise. The returned pointer stays owned by m_gdiFont and becomes invalid when that is
// reset.
HFONT MControlFont::GetGDIFont() {
    std::lock_guard lock(m_textLock);
    if (!m_gdiFont) {
        auto font = std::make_unique<Font>();
        font->family = m_fontName.substr(0, 32);
        font->size = static_cast<float>(m_fontSize.load());
        font->style = m_fontStyle & (FontStyleBold | FontStyleItalic | FontStyleUnderline);
        font->weight = (m_fontStyle & FontStyleBold) != 0 ? 700 : 400;
        m_gdiFont = std::move(font);
    }
    return m_gdiFont.get();
}

void MControlFont::ClearGDIFont() {
    std::lock_guard lock(m_textLock);
    m_gdiFont.reset();
}

CString MControlFont::GetImagePath() const {
    std::lock_guard lock(m_textLock);
    return m_imagePath;
}

void MControlFont::SetImageCount(int count) {
    m_frameCount = count;
}

const Image* MControlFont::GetImage() const {
    ImgResInfo* info = m_image;
    // Returns null until an image has been set.
    return info != nullptr ? info->image.get() : nullptr;
}

// A font family registered with the paint manager replaces the plain name and supplies its weight.
// Otherwise the name is used as given. Unlike the GDI font, the style is passed through unmasked.
Font MControlFont::MakeFont() {
    Font font;
    const CString name = GetTextFont();
    font.family = name;
    if (PaintManager* manager = GetManager()) {
        if (FontFamily* family = manager->FindTempFont(name.c_str())) {
            font.family = family->family;
            font.weight = family->weight;
        }
    }
    font.size = static_cast<float>(m_fontSize.load());
    font.style = m_fontStyle;
    return font;
}

void MControlFont::DrawText(Graphics& g, const CString& text, const CRect& rect, bool wordWrap,
                            bool ellipsis) {
    TextFormat format;
    format.hAlign = m_hAlign;
    format.vAlign = m_vAlign;
    format.wordWrap = wordWrap;
    format.ellipsis = ellipsis;
    g.DrawString(text, rect, MakeFont(), m_textColor, format);
}

void MControlFont::DrawImageFrameIndex(Graphics& g, int frame, const CRect& dest) {
    ImgResInfo* info = m_image;
    if (info == nullptr || !info->image || frame < 0) {
        return;
    }
    const int fw = info->frameWidth;
    const int fh = info->frameHeight;
    // The frame must lie wholly inside the image. With a width of 90 and fw 30, frames 0 to 2
    // draw, and frame 3 (needing 120) is skipped.
    if (fw <= 0 || (frame + 1) * fw > info->image->GetWidth()) {
        return;
    }
    g.DrawImage(info->image.get(), dest, frame * fw, 0, fw, fh);
}

}  // namespace DUI
