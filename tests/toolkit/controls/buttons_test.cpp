// Buttons, check-type buttons, timed buttons and pictures.
#include "tessel/controls/buttons.h"
#include "controls_fixture.h"
#include "tessel/controls/static_controls.h"
#include "tessel/controls/strip.h"

using namespace DUI;
using tessel_test::ControlsTest;

namespace {

// An empty subclass that only names these tests after their fixture.
class Buttons : public ControlsTest {};

TEST_F(Buttons, AnIconButtonPlacesTextAndIconRelativeToItself) {
    // The profile button: 150 x 26, text over most of it, the arrow at the right.
    WritePicture("icon/icon_arrow.png", 14, 12, {0xFFE02020, 0xFFE02020, 0xFFE02020, 0xFFE02020});
    auto* button = Make<CIconButton>(L"CIconButton", 10, CRect(200, 100, 350, 126), L"Profile");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->SetIconImage(L"icon\\icon_arrow.png", 4), 1);
    // Both rects are relative to the button: the icon's 110..124 x 12..24 lands at 310..324 x
    // 112..124 in the window, so (317, 118) falls inside it and (305, 118) just left of it.
    button->SetTextRect(CRect(0, 0, 130, 26), CRect(110, 12, 124, 24));
    dialog_.GetPaintManager().Invalidate();
    Pump();
    const auto frame = GetWindowFrame(hwnd());
    EXPECT_EQ(frame->GetPixel(200 + 117, 100 + 18), 0xFFE02020u);
    EXPECT_NE(frame->GetPixel(200 + 105, 100 + 18), 0xFFE02020u);
    // Counts white pixels in columns 200..309, the part of the button left of the icon; more than
    // 20 shows that the text was drawn there.
    int textPixels = 0;
    for (int y = 100; y < 126; ++y) {
        for (int x = 200; x < 310; ++x) {
            textPixels += frame->GetPixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 20);
}

TEST_F(Buttons, ThemeNamesWithBackslashesLoadThroughEveryLoader) {
    WritePicture("icon/icon_battery_bkg.png", 6, 6, {0xFF102030, 0xFF405060});
    ImageStrip strip;
    // The backslash and the slash spellings of the same theme name must both find the file.
    EXPECT_TRUE(strip.Load(L"icon\\icon_battery_bkg.png", 2));
    EXPECT_EQ(strip.FrameWidth(), 6);
    EXPECT_TRUE(strip.Load(L"icon/icon_battery_bkg.png", 2));
    auto* button = Make<MButton>(L"MButton", 11, CRect(10, 10, 110, 40), L"OK");
    EXPECT_EQ(button->SetIconImage(L"icon\\icon_battery_bkg.png", 2), 1);
    EXPECT_EQ(button->SetImage(L"icon\\icon_battery_bkg.png", 2), 1);
    // A name with no file behind it reports 0 rather than 1.
    EXPECT_EQ(button->SetIconImage(L"icon\\missing.png", 2), 0);
}

TEST_F(Buttons, PressMoveOutAndReleaseOutsideReportsThePressButNoClick) {
    auto* button = Make<MButton>(L"MButton", 10, CRect(10, 10, 110, 40), L"OK");
    ASSERT_NE(button, nullptr);
    Press(20, 20);
    EXPECT_EQ(button->GetState(), 2);
    // Released at (300, 300), outside the button's 10..110 x 10..40: only the press code 1 is
    // reported, no click code 2, and the state drops back to 0.
    Release(300, 300);
    EXPECT_EQ(Codes(10), (std::vector<unsigned>{1}));
    EXPECT_EQ(button->GetState(), 0);

    Press(20, 20);
    Release(30, 25);
    // The second press adds another 1 and the release inside adds 2; the state ends at 1 because
    // the pointer is still over the button.
    EXPECT_EQ(Codes(10), (std::vector<unsigned>{1, 1, 2}));
    EXPECT_EQ(button->GetState(), 1);
}

TEST_F(Buttons, ADisabledButtonIgnoresInputAndShowsTheDisabledState) {
    auto* button = Make<MButton>(L"MButton", 10, CRect(10, 10, 110, 40), L"OK");
    // Disabling alone switches the state to 3, before any input.
    button->SetEnabled(0);
    EXPECT_EQ(button->GetState(), 3);
    Press(20, 20);
    Release(20, 20);
    EXPECT_TRUE(Codes(10).empty());
}

TEST_F(Buttons, AStateChangeReusesTheCachedStatesWithoutRendering) {
    auto* button = Make<MButton>(L"MButton", 10, CRect(10, 10, 110, 40), L"OK");
    dialog_.GetPaintManager().Invalidate();
    Pump();
    // The first paint renders the states once; the hover that follows must leave the count at 1.
    ASSERT_EQ(button->GetUpdate(), 1);
    Move(20, 20);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(button->GetUpdate(), 1);  // hover only copied another slice
}

TEST_F(Buttons, RadioGroupsAreFormedByClassNameAndGroupName) {
    auto* a = Make<CRadioButton>(L"CRadioButton", 1, CRect(10, 10, 110, 30), L"a");
    auto* b = Make<CRadioButton>(L"CRadioButton", 2, CRect(10, 40, 110, 60), L"b");
    auto* other = Make<CRadioButton>(L"CRadioButton", 3, CRect(10, 70, 110, 90), L"c");
    auto* select = Make<CSelectButton>(L"CSelectButton", 4, CRect(10, 100, 110, 120), L"d");
    // Only a and b share "speed"; other's "Speed" differs from it by case alone.
    for (auto* r : {a, b}) {
        r->SetGroupName(L"speed");
    }
    other->SetGroupName(L"Speed");
    select->SetGroupName(L"speed");
    b->SetCheck(1);
    other->SetCheck(1);
    select->SetCheck(1);

    // (20, 20) lies in a, so the click checks a and unchecks b, the checked member of its group.
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(a->GetCheck(), 1);
    EXPECT_EQ(b->GetCheck(), 0);
    EXPECT_EQ(other->GetCheck(), 1);   // group names compare exactly
    EXPECT_EQ(select->GetCheck(), 1);  // another class never joins the group
    EXPECT_EQ(b->GetState(), 0);

    // Clicking the checked one keeps it checked and still reports the click.
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(a->GetCheck(), 1);
    // Each of the two clicks on a reported code 2, the second one included.
    EXPECT_EQ(Codes(1), (std::vector<unsigned>{2, 2}));
}

TEST_F(Buttons, CheckButtonsToggleByClickAndBySpaceOnceArmedByAPress) {
    auto* check = Make<CCheckButton>(L"CCheckButton", 5, CRect(10, 10, 110, 30), L"x");
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(check->GetCheck(), 1);
    // Checked and hovered after the release, the state reads 5.
    EXPECT_EQ(check->GetState(), 5);
    Key(VK_SPACE);  // not armed yet: the press began while unchecked
    EXPECT_EQ(check->GetCheck(), 1);
    Press(20, 20);  // pressed while checked arms the keyboard toggle
    Release(20, 20);
    EXPECT_EQ(check->GetCheck(), 0);
    Key(VK_SPACE);
    EXPECT_EQ(check->GetCheck(), 1);
    ASSERT_FALSE(dialog_.notifications.empty());
    EXPECT_EQ(dialog_.notifications.back().code, 7u);
    EXPECT_EQ(dialog_.notifications.back().lParam, 1);

    check->SetEnabled(0);
    // Checked and disabled, the state reads 7.
    EXPECT_EQ(check->GetState(), 7);
    EXPECT_EQ(check->SetCheck(0), 1);  // disabled: unchanged
}

TEST_F(Buttons, MButton2JoinsItsGroupAndSwitchesReportTheirNewCheck) {
    auto* panel = Make<MPanel>(L"MTabLayout", 50, CRect(0, 0, 600, 400));
    auto* one = static_cast<MButton2*>(
        panel->CreateControl(L"MButton2", 1, CRect(10, 10, 60, 40), L"", 1, 1));
    auto* two = static_cast<MButton2*>(
        panel->CreateControl(L"MButton2", 2, CRect(70, 10, 120, 40), L"", 1, 1));
    one->SetGroupName(L"g");
    two->SetGroupName(L"g");
    one->SetCheck(1);
    // (80, 20) lies in two, so two becomes checked and one, its group mate, is unchecked.
    Press(80, 20);
    Release(80, 20);
    EXPECT_EQ(two->GetCheck(), 1);
    EXPECT_EQ(one->GetCheck(), 0);

    auto* sw = static_cast<CSwitchButton*>(
        panel->CreateControl(L"CSwitchButton", 60, CRect(200, 10, 250, 40), L"", 1, 1));
    Press(210, 20);
    Release(210, 20);
    EXPECT_EQ(sw->GetCheck(), 1);
    // The switch's notification carries its own id and its new check 1 in lParam.
    EXPECT_EQ(dialog_.notifications.back().id, 60u);
    EXPECT_EQ(dialog_.notifications.back().lParam, 1);
}

TEST_F(Buttons, ALongPressReportsEvery300MillisecondsWhileHeld) {
    auto* panel = Make<MPanel>(L"MTabLayout", 50, CRect(0, 0, 600, 400));
    auto* button = static_cast<LongPressButton*>(
        panel->CreateControl(L"LongPressButton", 7, CRect(10, 10, 110, 40), L"+", 1, 1));
    Press(20, 20);
    // Twenty 50 ms ticks hold the button for 1000 ms, which has room for three 300 ms repeats
    // (code 32); the release then ends the list with code 2.
    for (int ms = 0; ms < 1000; ms += 50) {
        clock_.advance(std::chrono::milliseconds(50));
        button->OnTimer();
    }
    Release(20, 20);
    const auto codes = Codes(7);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 32u), 3);
    EXPECT_EQ(codes.back(), 2u);
}

TEST_F(Buttons, ATimerButtonClicksItselfOnceAfterTenSeconds) {
    auto* button = Make<CTimerButton>(L"CTimerButton", 8, CRect(10, 10, 110, 40), L"Wait");
    ASSERT_EQ(button->SetRun(1), 1);
    // Twelve one-second ticks pass the ten seconds; exactly one code 2 follows and the timer stops
    // itself.
    for (int s = 0; s < 12; ++s) {
        clock_.advance(std::chrono::seconds(1));
        button->OnTimer();
    }
    EXPECT_EQ(Codes(8), (std::vector<unsigned>{2}));
    EXPECT_EQ(button->IsRun(), 0);
}

TEST_F(Buttons, APictureInModeZeroIsPlacedByItsAlignment) {
    WritePicture("dot.png", 10, 10, {0xFFFF0000});
    auto* picture = Make<MPicture>(L"MPicture", 9, CRect(100, 100, 200, 150));
    ASSERT_EQ(picture->SetImage(L"dot.png", 1), 1);
    // With these arguments the 10 x 10 dot must cover the centre (150, 125) of the 100 x 50
    // picture and not its top-left corner.
    picture->SetAlignment(1, 4);
    dialog_.GetPaintManager().Invalidate();
    Pump();
    auto frame = GetWindowFrame(hwnd());
    EXPECT_EQ(frame->GetPixel(150, 125), 0xFFFF0000u);
    EXPECT_NE(frame->GetPixel(102, 102), 0xFFFF0000u);
    // The picture already shows in this mode, so the call reports 0.
    EXPECT_EQ(picture->SetShowMode(SHOW_MODE_NORMAL), 0);  // unchanged
    EXPECT_EQ(picture->SetImage(L"missing.png", 1), 0);
}

TEST_F(Buttons, AnimatedPicturesNeedMoreThanOneFrameAndAdvanceEveryFifthTick) {
    WritePicture("one.png", 8, 8, {0xFF00FF00});
    WritePicture("strip.png", 8, 8, {0xFF00FF00, 0xFF0000FF, 0xFFFF0000});
    auto* gif = Make<CGifPicture>(L"CGifPicture", 11, CRect(10, 10, 40, 40));
    gif->SetImage(L"one.png", 1);
    // A single-frame picture refuses to run and reports 0.
    EXPECT_EQ(gif->SetRunState(1, 0), 0);
    gif->SetImage(L"strip.png", 3);
    ASSERT_EQ(gif->SetRunState(1, 0), 1);
    for (int i = 0; i < 15; ++i) {
        gif->OnTimer();
    }
    EXPECT_EQ(gif->GetCurFrame(), 0);  // 3 advances wrap back to the first frame
    // Five more ticks make one more advance, from frame 0 to frame 1.
    gif->OnTimer();
    gif->OnTimer();
    gif->OnTimer();
    gif->OnTimer();
    gif->OnTimer();
    EXPECT_EQ(gif->GetCurFrame(), 1);
}

TEST_F(Buttons, AnAreaFadesBetweenItsTwoTransparencies) {
    auto* area = Make<CArea>(L"CArea", 12, CRect(0, 0, 10, 101));
    // From 0 at the top to 100 at the bottom, across a height of 101 rows, alpha goes from 255
    // down to 0.
    area->SetTransparent(0, 100, 0xFFFFFF);
    EXPECT_EQ(area->AlphaAt(0, 101), 255);
    EXPECT_EQ(area->AlphaAt(100, 101), 0);
    // With equal ends the alpha is the same at both ends.
    area->SetTransparent(80, 80, 0xFFFFFF);
    EXPECT_EQ(area->AlphaAt(0, 101), area->AlphaAt(100, 101));
}

}  // namespace
