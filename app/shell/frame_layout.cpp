/*
 * Works out every frame rectangle from the client rectangle and the model's picture size. Most
 * controls sit at fixed pixel offsets from the client's edges. Only the custom key area and the
 * no-device box scale with height / kDesignHeight, while the logo and the no-device box are
 * centred horizontally.
 */
#include "shell/frame_layout.h"

namespace pellora {

FrameLayout LayoutFrame(DUI::CRect client, int picture_width, int picture_height, int logo_width,
                        int logo_height) {
    const int l = client.left;
    const int t = client.top;
    const int r = client.right;
    const int b = client.bottom;
    FrameLayout f;
    // Example: a client 394 pixels high gives scale 394 / 788 = 0.5, and scaled(720) is then 360.
    f.scale = static_cast<float>(b - t) / static_cast<float>(kDesignHeight);
    const auto scaled = [&](int v) { return static_cast<int>(static_cast<float>(v) * f.scale); };

    f.background = client;
    // A picture 1 pixel wide or less leaves device_picture as default-constructed. Otherwise it
    // ends 150 pixels left of the right edge, 120 pixels from the top.
    if (picture_width > 1) {
        f.device_picture = DUI::CRect(r - 150 - picture_width, 120, r - 150, 120 + picture_height);
    }
    f.bottom_band = DUI::CRect(1, b - 50, r - 1, b - 1);
    f.close = DUI::CRect(r - 50, 10, r - 20, 40);
    f.minimise = DUI::CRect(r - 82, 10, r - 52, 40);
    f.settings = DUI::CRect(r - 114, 10, r - 84, 40);
    // Example: client 0..1300 and logo width 180 give logo_left = 560.
    const int logo_left = l + (r - l - logo_width) / 2;
    f.logo = DUI::CRect(logo_left, 10, logo_left + logo_width, 10 + logo_height);
    f.bottom_text = DUI::CRect(25, b - 38, 225, b - 12);
    f.state = DUI::CRect(25, 11, 125, 38);
    f.battery = DUI::CRect(175, 8, 270, 38);
    f.profile = DUI::CRect(r - 170, b - 38, r - 20, b - 12);
    f.reset = DUI::CRect(r - 360, b - 38, r - 190, b - 12);
    f.tab_strip = DUI::CRect(25, 75, 95, 635);
    f.pages = DUI::CRect(180, 80, r - 20, b - 50);
    f.home = DUI::CRect(20, 80, r - 20, b - 50);
    // At scale 1 this is 430, with the area starting 50 pixels below the pages' top.
    const int custom_left = 180 + scaled(250);
    f.custom_key = DUI::CRect(custom_left, 80 + scaled(50), custom_left + 600, b - 50);
    f.system = DUI::CRect(1, 50, r - 1, b - 40);
    f.device_list = DUI::CRect(300, 200, r - 300, b - 100);
    // Wide and tall enough for the connect prompt and the pellora-cli doctor hint below it.
    const int no_device_width = scaled(720);
    // At scale 1 in a client 0..1300 wide: width 720, left 290, top 200, height 110.
    const int no_device_left = l + (r - l - no_device_width) / 2;
    const int no_device_top = scaled(200);
    f.no_device = DUI::CRect(no_device_left, no_device_top, no_device_left + no_device_width,
                             no_device_top + scaled(110));
    f.caption = DUI::CRect(l, t, r, t + kCaptionBandHeight);
    return f;
}

}  // namespace pellora
