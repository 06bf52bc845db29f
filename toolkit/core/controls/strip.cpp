/*
 * ImageStrip holds one image split horizontally into equal frames. Load or Adopt sets the image
 * and the frame size, and the draw methods cut out one frame's source rectangle for plain,
 * positioned or nine-slice drawing.
 */
#include "tessel/controls/strip.h"

#include <algorithm>

#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/platform/resources.h"

namespace DUI {

bool ImageStrip::Load(const wchar_t* file, int count) {
    // An empty or null path fails before any loading. A failed load keeps the current image.
    if (file == nullptr || *file == L'\0') {
        return false;
    }
    auto image = MRender::LoadImageFromFile(Manager::GetThemeFile(file));
    if (!image) {
        return false;
    }
    Adopt(std::move(image), count);
    path_ = file;
    return true;
}

bool ImageStrip::Load(unsigned id, const CString& type, int count, bool fromApplication) {
    // The resource comes from the application instance or, otherwise, from the library's own
    // module. The stored path is cleared because there is no file.
    auto image = MRender::LoadImageFromIDResource(
        id, type, fromApplication ? Manager::GetInstance() : LibraryModule());
    if (!image) {
        return false;
    }
    Adopt(std::move(image), count);
    path_.clear();
    return true;
}

void ImageStrip::Adopt(std::unique_ptr<Image> image, int count) {
    image_ = std::move(image);
    // At least one frame. The frame width is an integer division, so an image 100 wide with 3
    // frames gives frames of 33, and the last column is never drawn.
    count_ = std::max(1, count);
    frameWidth_ = image_ ? image_->GetWidth() / count_ : 0;
    frameHeight_ = image_ ? image_->GetHeight() : 0;
}

// count_ is kept, so a later Adopt or Load sets it again.
void ImageStrip::Reset() {
    image_.reset();
    frameWidth_ = frameHeight_ = 0;
    path_.clear();
}

void ImageStrip::Draw(Graphics& g, int frame, const CRect& dest) const {
    // Draws nothing for a missing image, an out-of-range frame, or frames narrower than one pixel.
    if (!image_ || frame < 0 || frame >= count_ || frameWidth_ <= 0) {
        return;
    }
    g.DrawImage(image_.get(), dest, frame * frameWidth_, 0, frameWidth_, frameHeight_);
}

void ImageStrip::DrawAt(Graphics& g, int frame, int x, int y) const {
    Draw(g, frame, CRect(x, y, x + frameWidth_, y + frameHeight_));
}

void ImageStrip::DrawNine(Graphics& g, int frame, const CRect& dest, int left, int top, int right,
                          int bottom) const {
    if (!image_ || frame < 0 || frame >= count_ || frameWidth_ <= 0) {
        return;
    }
    MRender::DrawImageFrameMID(g, image_.get(), dest, frame * frameWidth_, 0, frameWidth_,
                               frameHeight_, left, top, right, bottom);
}

}  // namespace DUI
