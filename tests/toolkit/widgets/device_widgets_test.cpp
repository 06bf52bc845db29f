// The device cards, the battery gauge, the connection caption and the offered device views.
#include "tessel/widgets/device_widgets.h"

#include "widgets_fixture.h"

using namespace DUI;
using tessel_test::WidgetsTest;

namespace {

// Each list here is a top-level control with id 90 covering 1000 x 500. Devices lists entries
// under the numbers 7, 3 and 9, none of them connected at first.
class DeviceWidgets : public WidgetsTest {
  protected:
    CDeviceList* Devices() {
        auto* list = MakeTop<CDeviceList>(L"CDeviceList", 90, CRect(0, 0, 1000, 500));
        list->AddDevice(L"VX7", 7, nullptr);
        list->AddDevice(L"VX3", 3, nullptr);
        list->AddDevice(L"VX9", 9, nullptr);
        return list;
    }
};

TEST_F(DeviceWidgets, CardsShareTheRowOrCentreASingleOne) {
    struct Case {
        int count;
        int width;
        int firstLeft;
    } cases[] = {{1, 600, 200}, {2, 485, 5}, {3, 313, 10}};
    for (const Case& c : cases) {
        const auto cards = CDeviceList::LayoutCards(c.count, 1000, 500);
        ASSERT_EQ(static_cast<int>(cards.size()), c.count);
        EXPECT_EQ(cards[0].Width(), c.width) << c.count;
        EXPECT_EQ(cards[0].left, c.firstLeft) << c.count;
        EXPECT_EQ(cards[0].top, 35);
        EXPECT_EQ(cards[0].Height(), 430);
    }
    // A count of zero gives no rectangles at all.
    EXPECT_TRUE(CDeviceList::LayoutCards(0, 1000, 500).empty());
}

TEST_F(DeviceWidgets, SelectionPrefersTheAskedDeviceThenAnyConnectedOne) {
    CDeviceList* list = Devices();
    EXPECT_EQ(list->GetOnlineDevCount(), 0);
    // With nothing connected the request for 3 is refused and the selection still reads 0.
    list->SetSelectDevice(3);
    EXPECT_EQ(list->GetSelectDevice(), 0);
    EXPECT_EQ(list->GetItemDeviceType(0), 0);

    list->SetDeviceState(7, 1, 1);  // VX7 through the receiver
    list->SetDeviceState(9, 0, 1);  // VX9 by cable
    list->SetDeviceState(9, 5, 1);  // no such mode
    EXPECT_EQ(list->GetDeviceState(3), 0);
    EXPECT_EQ(list->GetDeviceState(9), 1);
    // A number that was never added reads as disconnected.
    EXPECT_EQ(list->GetDeviceState(42), 0);
    EXPECT_EQ(list->GetOnlineDevCount(), 2);
    list->SetSelectDevice(9);
    EXPECT_EQ(list->GetSelectDevice(), 9);
    list->SetSelectDevice(3);  // listed but offline
    // The expected fallback, 7, is the first connected device in list order.
    EXPECT_EQ(list->GetSelectDevice(), 7);

    list->SetSelectItem(0);
    list->SetSelectIndex(-1);
    // Stepping by -1 from item 0 is expected to land on item 1, and stepping by 1 from there back
    // on item 0.
    EXPECT_EQ(list->GetSelectItem(), 1);
    list->SetSelectIndex(1);
    EXPECT_EQ(list->GetSelectItem(), 0);

    // A device leaving under a selection made before it left.
    list->SetSelectItem(1);
    list->SetDeviceState(9, 0, 0);
    EXPECT_EQ(list->GetOnlineDevCount(), 1);
    // The selection leaves the departed device for the one still connected.
    EXPECT_EQ(list->GetSelectDevice(), 7);

    list->SetAllDeviceState(0);
    EXPECT_EQ(list->GetOnlineDevCount(), 0);
    // With every device offline the selection returns to 0, the same reading as before any
    // connection.
    EXPECT_EQ(list->GetSelectDevice(), 0);
    list->ClearList();
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(DeviceWidgets, ClickingACardSelectsItsDevice) {
    CDeviceList* list = Devices();
    // Connecting all three gives the three-card layout, whose third card is 313 wide.
    list->SetAllDeviceState(1);
    Frame();  // the cards get their places when painted
    const CRect third = list->GetCardRect(2);
    EXPECT_EQ(third.Width(), 313);
    ClickAt(third.CenterPoint().x, third.CenterPoint().y);
    EXPECT_EQ(list->GetSelectDevice(), 9);
    // The click both selects VX9 and reports code 2 with parameter 0 to the listener of id 90.
    EXPECT_EQ(Heard(90), (std::vector<std::pair<unsigned, unsigned>>{{2, 0}}));
    // The point (5, 5) lies above the cards' top of 35, so it hits no card and nothing more is
    // reported.
    ClickAt(5, 5);
    EXPECT_EQ(Heard(90).size(), 1u);
}

TEST_F(DeviceWidgets, TheHoveredCardIsOutlinedInTheSelectionColour) {
    CDeviceList* list = Devices();
    // Only VX3 connected means a single card, centred as in the one-card layout case.
    list->SetDeviceState(3, 0, 1);
    auto frame = Frame();
    const CRect card = list->GetCardRect(0);
    EXPECT_EQ(card, CRect(200, 35, 800, 465));
    // This samples the card's top edge at its centre column, where the hover outline is drawn.
    const DWORD plain = frame->GetPixel(card.CenterPoint().x, card.top);
    Move(card.CenterPoint().x, card.CenterPoint().y);
    frame = Frame();
    EXPECT_EQ(list->GetHoverItem(), 0);
    EXPECT_NE(frame->GetPixel(card.CenterPoint().x, card.top), plain);
}

TEST_F(DeviceWidgets, TheWheelScrollsOnlyWhenTheEntriesAreWiderThanTheControl) {
    // Three 200-wide entries fit in 1000, so the wheel below must leave the position at 0.
    auto* wide = MakeTop<CDeviceList>(L"CDeviceList", 97, CRect(0, 0, 1000, 460));
    for (int type = 1; type <= 3; ++type) {
        wide->AddDevice(L"Mouse", type, nullptr);
    }
    InjectWheel(hwnd(), -120, 500, 200);
    Pump();
    EXPECT_EQ(wide->GetScrollPos(), 0);  // 3 x 200 fits in 1000

    // This list is 400 wide, so the same three entries overflow it by 600 - 400 = 200 pixels.
    auto* narrow = MakeTop<CDeviceList>(L"CDeviceList", 98, CRect(0, 470, 400, 590));
    for (int type = 1; type <= 3; ++type) {
        narrow->AddDevice(L"Mouse", type, nullptr);
    }
    std::vector<int> positions;
    for (int i = 0; i < 9; ++i) {
        // Eight notches scroll one way, and the ninth goes back.
        InjectWheel(hwnd(), i < 8 ? -120 : 120, 200, 500);
        Pump();
        positions.push_back(narrow->GetScrollPos());
    }
    // Steps of 30 one way, stopping at 3 x 200 - 400, then back.
    EXPECT_EQ(positions, (std::vector<int>{30, 60, 90, 120, 150, 180, 200, 200, 170}));
}

// The gauge is 70 x 20 at (100, 100), drawn from flat-colour pictures so that single pixels
// identify each part.
class Battery : public DeviceWidgets {
  protected:
    BatteryCtrl* Gauge() {
        WritePicture("battery_bkg.png", 46, 20, {0xFF202020});
        WritePicture("battery_value.png", 34, 12, {0xFF00C000});
        WritePicture("battery_charge.png", 12, 20, {0xFFFFFF00});
        auto* gauge = MakeTop<BatteryCtrl>(L"BatteryCtrl", 91, CRect(100, 100, 170, 120));
        gauge->SetImage(L"battery_bkg.png");
        gauge->SetBatteryIcon(L"battery_value.png", L"battery_charge.png");
        return gauge;
    }
    // Which of the four segment places are green, and whether the first is the red block.
    std::string Segments(const Surface& frame) {
        std::string out;
        for (int i = 0; i < 4; ++i) {
            // Segment i is sampled at x = 104 + 9i + 3 (107, 116, 125 and 134) on row 108. Green
            // reads 'g', red reads 'r', and anything else reads '.'.
            const DWORD p = frame.GetPixel(100 + 4 + i * 9 + 3, 100 + 8);
            out += p == 0xFF00C000u ? 'g' : (p == 0xFFFF0000u ? 'r' : '.');
        }
        return out;
    }
};

TEST_F(Battery, LevelsShowTheirSegments) {
    BatteryCtrl* gauge = Gauge();
    struct Case {
        int level;
        const char* segments;
    } cases[] = {{100, "gggg"}, {75, "gggg"}, {74, "ggg."}, {50, "ggg."},
                 {49, "gg.."},  {25, "gg.."}, {24, "r..."}, {0, "r..."}};
    for (const Case& c : cases) {
        gauge->SetBatteryInfo(c.level, 0);
        EXPECT_EQ(Segments(*Frame()), c.segments) << c.level;
    }
    auto frame = Frame();
    // x = 152 is 5 pixels into the charge picture, which sits 1 pixel right of the 46-wide
    // background. It shows yellow only while charging.
    EXPECT_NE(frame->GetPixel(100 + 46 + 1 + 5, 110), 0xFFFFFF00u);
    gauge->SetBatteryInfo(0, 1);
    EXPECT_EQ(Frame()->GetPixel(100 + 46 + 1 + 5, 110), 0xFFFFFF00u);
}

TEST_F(Battery, SameValuesDoNotRepaintAndChargingAnimatesInSteps) {
    BatteryCtrl* gauge = Gauge();
    gauge->SetBatteryInfo(60, 0);
    Frame();
    gauge->SetBatteryInfo(60, 0);
    EXPECT_EQ(gauge->GetUpdate(), 1);  // the cache stayed valid
    gauge->SetBatteryInfo(61, 0);
    // A changed level clears the update flag, so the next frame redraws the gauge.
    EXPECT_EQ(gauge->GetUpdate(), 0);

    gauge->SetBatteryInfo(6, 1);
    std::vector<int> steps;
    for (int tick = 0; tick < 20; ++tick) {
        gauge->OnControlTimer();
        steps.push_back(gauge->GetAnimationStep());
    }
    // The step moves by 2 on the calls at indexes 4, 9 and 14. The third move reaches 6 and wraps
    // to 0.
    EXPECT_EQ(steps[3], 0);
    EXPECT_EQ(steps[4], 2);
    EXPECT_EQ(steps[9], 4);
    EXPECT_EQ(steps[14], 0);  // 6 reached: starts again
    gauge->SetBatteryInfo(6, 0);
    gauge->OnControlTimer();
    // Once charging stops, the next timer call resets the step to 0.
    EXPECT_EQ(gauge->GetAnimationStep(), 0);
}

TEST_F(DeviceWidgets, TheConnectionCaptionWidensItselfBeforeDrawing) {
    // The caption starts 40 wide, which is narrower than the text "Connected" needs.
    auto* state =
        MakeTop<CDeviceState>(L"CDeviceState", 92, CRect(100, 400, 140, 430), L"Connected");
    ASSERT_NE(state, nullptr);
    Frame();
    const int wanted = state->WantedWidth();
    EXPECT_GT(wanted, 40);
    // Widening keeps the left edge and the height and sets the width to exactly WantedWidth.
    EXPECT_EQ(state->GetRect(), CRect(100, 400, 100 + wanted, 430));
    state->SetTitle(L"Connected through the 2.4G receiver");
    // After a longer title, an update request makes the next frame widen the caption again.
    state->UpdateControl(1, 0);
    Frame();
    EXPECT_GT(state->GetRect().Width(), wanted);
    EXPECT_EQ(state->GetRect().Width(), state->WantedWidth());
    EXPECT_EQ(state->GetRect().left, 100);
}

TEST_F(DeviceWidgets, TheConnectionCaptionDrawsTheFirstStateOfItsImage) {
    WritePicture("img_area.png", 10, 10, {0xFF2040A0, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
    auto* state = MakeTop<CDeviceState>(L"CDeviceState", 92, CRect(100, 400, 200, 430));
    ASSERT_NE(state, nullptr);
    // SetImage returns 1 when the four-state picture loads.
    ASSERT_EQ(state->SetImage(L"img_area.png", 4), 1);
    const auto frame = Frame();
    // Both opposite corners of the 100 x 30 caption show the first colour, so the first state
    // covers the whole control.
    EXPECT_EQ(frame->GetPixel(105, 405), 0xFF2040A0u);
    EXPECT_EQ(frame->GetPixel(195, 425), 0xFF2040A0u);
}

TEST_F(DeviceWidgets, ACaptionThatWidensItselfIsDrawnAtItsNewWidthInTheSamePass) {
    WritePicture("img_area.png", 10, 10, {0xFF2040A0, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
    auto* state = MakeTop<CDeviceState>(L"CDeviceState", 92, CRect(100, 400, 140, 430), L"On");
    ASSERT_NE(state, nullptr);
    state->SetImage(L"img_area.png", 4);
    Frame();
    // One request, one pump: the resize during the paint asks for the paint that draws it.
    state->SetTitle(L"Connected through the 2.4G receiver");
    state->UpdateControl(1, 0);
    Pump();
    const CRect r = state->GetRect();
    ASSERT_GT(r.Width(), 200);
    // A pixel just inside the new right edge already carries the image colour after the single
    // Pump.
    EXPECT_EQ(GetWindowFrame(hwnd())->GetPixel(r.right - 2, r.top + 2), 0xFF2040A0u);
}

TEST_F(DeviceWidgets, OfferedDeviceViewsAreMadeByTheContainerFactory) {
    // Make places the tile in the container, not at top level.
    auto* tile = Make<CDeviceCtrl>(L"CDeviceCtrl", 93, CRect(10, 10, 150, 150), L"VX7");
    ASSERT_NE(tile, nullptr);
    // The dialog's own CreateControl is expected to return null for this class name.
    EXPECT_EQ(dialog_.CreateControl(L"CDeviceCtrl", 94, CRect(0, 0, 10, 10), L"", 1, 1), nullptr);
    tile->SetDeviceStatus(2);
    ClickAt(80, 80);
    // With status 2 set, a click reports code 1 on the press and then code 2 carrying the status.
    EXPECT_EQ(Heard(93), (std::vector<std::pair<unsigned, unsigned>>{{1, 0}, {2, 2}}));

    auto* upgrade = Make<UpgradeButton>(L"UpgradeButton", 95, CRect(200, 10, 300, 40), L"Update");
    ASSERT_NE(upgrade, nullptr);
    upgrade->SetUpgradeStatus(1);
    EXPECT_EQ(upgrade->GetUpgradeStatus(), 1);
    auto* download =
        Make<DownloadButton>(L"DownloadButton", 96, CRect(200, 50, 300, 80), L"Download");
    ASSERT_NE(download, nullptr);
    download->SetDownloadProcess(150);
    // Progress is clamped, with 150 reading as 100 and -7 as -1.
    EXPECT_EQ(download->GetDownloadProcess(), 100);
    download->SetDownloadProcess(-7);
    EXPECT_EQ(download->GetDownloadProcess(), -1);
}

}  // namespace
