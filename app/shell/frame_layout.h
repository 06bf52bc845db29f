#pragma once
// Where the main window's frame puts its controls for a client rectangle. Kept apart from the
// window so the rules can be checked at any size without creating one.

#include "tessel/platform/types.h"

namespace pellora {

// The window's design height: every scaled length is multiplied by height / this.
inline constexpr int kDesignHeight = 788;
inline constexpr int kDesignWidth = 1300;
// The top band that drags the window.
inline constexpr int kCaptionBandHeight = 50;

struct FrameLayout {
    float scale = 1.0f;
    DUI::CRect background;
    DUI::CRect device_picture;  // empty when the picture is 1 pixel wide or less
    DUI::CRect bottom_band;
    DUI::CRect close;
    DUI::CRect minimise;
    DUI::CRect settings;
    DUI::CRect logo;
    DUI::CRect bottom_text;
    DUI::CRect state;
    DUI::CRect battery;
    DUI::CRect profile;
    DUI::CRect reset;
    DUI::CRect tab_strip;
    DUI::CRect pages;  // containers 50, 52, 53, 54 and 55
    DUI::CRect home;
    DUI::CRect custom_key;
    DUI::CRect system;
    DUI::CRect device_list;
    DUI::CRect no_device;  // picture 58 and text 59
    DUI::CRect caption;
};

// picture_width/height: the size of the model's picture (0 without one); logo_width: the logo
// image's width.
FrameLayout LayoutFrame(DUI::CRect client, int picture_width, int picture_height,
                        int logo_width = 180, int logo_height = 40);

}  // namespace pellora
