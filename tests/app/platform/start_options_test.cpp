/*
 * Checks how start-up arguments are read and what they decide. ParseStartArguments turns an
 * argument list into a StartArguments, and the tests assert its ok()/error, hide, autorun,
 * screenshot, page and quit fields. DecideWindowStart combines the hide and autorun flags with an
 * autorun-minimise setting and whether a tray host exists. MonitorScaleFromDpi turns a DPI into
 * the scale that ShouldDeclareDpiAware weighs against the screen size. Each test walks a table of
 * cases and names the inputs when one fails.
 */
#include "platform/start_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pellora::DecideWindowStart;
using pellora::ParseStartArguments;
using pellora::StartArguments;
using pellora::WindowStart;

// The table pins down three rules. "-hide" is matched anywhere inside a word and case-sensitively.
// A word taken as the value of --screenshot or --page, or written after an "=", never counts. So
// in the last case "dpi" is the value of --page and the "-hide" after it still counts, while in
// the case before it "-hide" itself is that value.
TEST(StartOptionsTest, HideIsFoundInsideAnyArgumentButNeverInAnOptionValue) {
    struct Case {
        std::vector<std::string> args;
        bool hide;
        bool autorun;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"-hide"}, true, false},
        {{"x-hidey"}, true, false},   // inside a longer word
        {{"-Hide"}, false, false},    // case-sensitive
        {{"-autorun"}, false, true},  // the autostart entry alone shows the window
        {{"-autorun", "-hide"}, true, true},
        {{"--screenshot", "my-hide.png"}, false, false},  // a path is an option value
        {{"--screenshot=/tmp/-hide.png", "--page", "-hide"}, false, false},
        {{"--page", "dpi", "-hide"}, true, false},
    };
    for (const Case& c : cases) {
        const StartArguments a = ParseStartArguments(c.args);
        // PrintToString renders the whole vector, so a failing case names its arguments.
        const std::string shown = ::testing::PrintToString(c.args);
        // A parse error stops the test at that case and prints the parser's error text after the
        // arguments.
        ASSERT_TRUE(a.ok()) << shown << ": " << a.error;
        EXPECT_EQ(a.hide, c.hide) << shown;
        EXPECT_EQ(a.autorun, c.autorun) << shown;
    }
}

// Accepts both the separate-word form (--screenshot out.png) and the "=" form (--page=keys). The
// bad list covers a missing value, an empty "=" value, a value on the flag-only --quit and an
// unknown option, and each of these must make ok() false.
TEST(StartOptionsTest, OwnOptionsAndTheirErrors) {
    const StartArguments a = ParseStartArguments({"--screenshot", "out.png", "--page=keys"});
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.screenshot, std::filesystem::path("out.png"));
    EXPECT_EQ(a.page, "keys");
    EXPECT_FALSE(a.quit);
    EXPECT_TRUE(ParseStartArguments({"--quit"}).quit);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--screenshot"}, {"--page="}, {"--quit=now"}, {"--bogus"}}) {
        EXPECT_FALSE(ParseStartArguments(bad).ok()) << ::testing::PrintToString(bad);
    }
}

// Per the table, hiding is asked for by -hide, or by -autorun together with a minimise setting of
// exactly 1. With a tray host that request gives kHidden, and without one it gives kMinimised;
// every other row gives kShown. For example, autorun with setting 2 shows the window, and setting
// 1 without autorun shows it too.
TEST(StartOptionsTest, HiddenOnlyWithATrayHostElseMinimised) {
    struct Case {
        bool hide;
        bool autorun;
        int autorun_minimize;
        bool host;
        WindowStart expected;
    };
    const Case cases[] = {
        {false, false, 0, true, WindowStart::kShown},
        {true, false, 0, true, WindowStart::kHidden},
        {true, false, 0, false, WindowStart::kMinimised},
        {false, true, 0, true, WindowStart::kShown},
        {false, true, 1, true, WindowStart::kHidden},
        {false, true, 1, false, WindowStart::kMinimised},
        {false, true, 2, true, WindowStart::kShown},   // only 1 means "start minimised"
        {false, false, 1, true, WindowStart::kShown},  // the option needs the autostart's start
    };
    for (const Case& c : cases) {
        // Only hide and autorun are set; every other field keeps its default.
        StartArguments a;
        a.hide = c.hide;
        a.autorun = c.autorun;
        EXPECT_EQ(DecideWindowStart(a, c.autorun_minimize, c.host), c.expected)
            << "hide " << c.hide << " autorun " << c.autorun << " minimize " << c.autorun_minimize
            << " host " << c.host;
    }
}

// Per the rows, a screen narrower than 1400 or shorter than 800 is declared DPI aware even at 96.
// At 1920x1080 only 144 and 192 are aware, since 120 maps to scale 125, which is not above 125.
// 130 maps to 100, so it is not aware. The 2560x1440 screen is not aware even at 192.
TEST(StartOptionsTest, DpiDecisionTable) {
    struct Case {
        int width;
        int height;
        int dpi;
        bool aware;
    };
    const Case cases[] = {
        {1366, 768, 96, true},  // small screen
        {1399, 900, 96, true},  // narrow
        {1600, 799, 96, true},  // low
        {1400, 800, 96, false},   {1920, 1080, 96, false},
        {1920, 1080, 120, false},  // scale 125 is not more than 125
        {1920, 1080, 144, true},  {1920, 1080, 192, true},
        {1920, 1080, 130, false},  // an unlisted DPI counts as 100
        {2560, 1440, 192, false},  // never, whatever its DPI
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            pellora::ShouldDeclareDpiAware(c.width, c.height, pellora::MonitorScaleFromDpi(c.dpi)),
            c.aware)
            << c.width << "x" << c.height << " at " << c.dpi;
    }
    // Pairs of DPI and expected scale: 120 gives 125, 144, 168 and 192 keep their own number, and
    // 72, 96, 110 and 200 all give 100.
    const std::pair<int, int> scales[] = {{72, 100},  {96, 100},  {120, 125}, {144, 144},
                                          {168, 168}, {192, 192}, {200, 100}, {110, 100}};
    for (const auto& [dpi, scale] : scales) {
        EXPECT_EQ(pellora::MonitorScaleFromDpi(dpi), scale) << dpi;
    }
}
