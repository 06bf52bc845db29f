// The frame's layout rules at the design size and at half height.

#include <gtest/gtest.h>

#include <ostream>

#include "shell/frame_layout.h"

namespace DUI {
// Checks the frame layout computed from a client rectangle and a device picture size. At the
// design size of 1300 by 788 the scale is 1, and at half height it is 0.5. The scaled panels
// shrink, while the buttons and bands fixed to the top and right keep their places. PrintTo sits
// in the DUI namespace so that googletest's argument-dependent lookup finds it, and a failing
// rectangle comparison then prints its four edges.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace DUI

namespace pellora::testing {
namespace {

using DUI::CRect;

TEST(FrameLayout, DesignSizeAndHalfHeight) {
    // One row per window height: the expected scale and the four rectangles that move with it.
    const struct {
        int width, height;
        float scale;
        CRect custom_key;
        CRect no_device;
        CRect pages;
        CRect profile;
    } cases[] = {
        {1300, 788, 1.0f, CRect(430, 130, 1030, 738), CRect(290, 200, 1010, 310),
         CRect(180, 80, 1280, 738), CRect(1130, 750, 1280, 776)},
        // Half height: scaled lengths halve, the custom-key panel starts at x = 305.
        {1300, 394, 0.5f, CRect(305, 105, 905, 344), CRect(470, 100, 830, 155),
         CRect(180, 80, 1280, 344), CRect(1130, 356, 1280, 382)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // A picture size of 0 by 0 leaves device_picture empty, which the loop checks at its end.
        const FrameLayout f = LayoutFrame(CRect(0, 0, c.width, c.height), 0, 0);
        EXPECT_FLOAT_EQ(f.scale, c.scale);
        EXPECT_EQ(f.custom_key, c.custom_key);
        EXPECT_EQ(f.no_device, c.no_device);
        EXPECT_EQ(f.pages, c.pages);
        // The profile button sits 38 and 12 above the bottom edge: 788 gives 750 to 776, and 394
        // gives 356 to 382.
        EXPECT_EQ(f.profile, c.profile);
        // Fixed at the top and right whatever the height.
        EXPECT_EQ(f.close, CRect(1250, 10, 1280, 40));
        EXPECT_EQ(f.minimise, CRect(1218, 10, 1248, 40));
        EXPECT_EQ(f.settings, CRect(1186, 10, 1216, 40));
        EXPECT_EQ(f.state, CRect(25, 11, 125, 38));
        EXPECT_EQ(f.battery, CRect(175, 8, 270, 38));
        EXPECT_EQ(f.tab_strip, CRect(25, 75, 95, 635));
        // Home ends 50 above the bottom, as pages and custom_key do: 738 at full height and 344 at
        // half, which is exactly where bottom_band begins.
        EXPECT_EQ(f.home, CRect(20, 80, 1280, c.height - 50));
        EXPECT_EQ(f.system, CRect(1, 50, 1299, c.height - 40));
        EXPECT_EQ(f.device_list, CRect(300, 200, 1000, c.height - 100));
        EXPECT_EQ(f.bottom_band, CRect(1, c.height - 50, 1299, c.height - 1));
        EXPECT_EQ(f.caption, CRect(0, 0, 1300, 50));
        EXPECT_TRUE(f.device_picture.IsRectEmpty());
    }
}

TEST(FrameLayout, DevicePictureSitsRightAtItsOwnSizeOnlyWhenWiderThanOnePixel) {
    // The picture keeps its own 400 by 300 size, placed from 750 to 1150 across and 120 to 420
    // down.
    const FrameLayout wide = LayoutFrame(CRect(0, 0, 1300, 788), 400, 300);
    EXPECT_EQ(wide.device_picture, CRect(750, 120, 1150, 420));
    const FrameLayout thin = LayoutFrame(CRect(0, 0, 1300, 788), 1, 300);
    EXPECT_TRUE(thin.device_picture.IsRectEmpty());
}

}  // namespace
}  // namespace pellora::testing
