// The DPI and performance page on the simulated mouse: each action stores its keys, sends its
// command, and lands in the mouse's memory.

#include "main_window_fixture.h"

#include "onboard_memory.h"
#include "pages/dialogs/dpi_msg_dlg.h"
#include "pages/dialogs/save_wait_dlg.h"
#include "pages/dpi/dpi_page.h"
#include "pages/profile_config.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/lists.h"
#include "tessel/controls/medit.h"
#include "tessel/widgets/dpi_widgets.h"

namespace pellora::testing {
namespace {

using namespace mainwnd;
// The DPI page's position in the main window's tab strip.
constexpr int kDpiTabIndex = 2;
// The value at index 1 of a report that marks it as a set-DPI command; FramesWith counts reports
// by it.
constexpr uint8_t kSetDpiCommand = 0x03;

// Plugs a cabled type-1 mouse, starts the window and selects the DPI tab, keeping the shown page.
// The helpers read the active profile's store, the mouse's memory and the reports the mouse
// received.
class DpiPageTest : public MainWindowTest {
  public:
    // For the action table's functions.
    DeviceMainDlg* w() { return window.get(); }
    // w() and Settled() are public so the free functions in the option table can reach the window
    // and settle it.
    void Settled() { Settle(); }

  protected:
    void SetUp() override {
        bus->Plug(1, Link::kCable);
        Start();
        OpenSelected();
        window->TabStrip()->SetSelectItem(kDpiTabIndex);
        page = window->DpiPageShown();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Shown(DpiPage::kContainer));
    }
    // Gives -1 when the active profile has no value for the key.
    int Stored(const std::wstring& key) {
        return ConfigInt(core->db(), window->ActiveProfile(), key, -1);
    }
    sim::OnboardMemory Memory() {
        sim::OnboardMemory m;
        EXPECT_TRUE(bus->GetMemory(1, m));
        return m;
    }
    // Counts reports received by mouse 1 whose second byte equals the command; reports shorter
    // than two bytes are skipped.
    int FramesWith(uint8_t command) {
        int n = 0;
        for (const auto& r : bus->ReceivedReports(1)) {
            n += (r.size() > 1 && r[1] == command) ? 1 : 0;
        }
        return n;
    }
    // Delivers a control notification straight to the window's OnMessage, as the control would.
    long Notify(unsigned id, unsigned code, unsigned wParam = 0, long lParam = 0) {
        return window->OnMessage(id, code, wParam, lParam);
    }
    // Selects the row whose item data equals data, sends the click that the combo box would send
    // with the row in wParam, then settles. The test fails if no row carries that data.
    void ChooseRow(DUI::MComboBox* box, long data) {
        ASSERT_NE(box, nullptr);
        const int row = box->FindData(data);
        ASSERT_GE(row, 0);
        box->SetCurSel(row);
        Notify(box->GetControlID(), kClicked, row);
        Settle();
    }
    DUI::MControl* Control(unsigned id) {
        return window->FrameControl(DpiPage::kContainer)->GetControl(id);
    }

    DpiPage* page = nullptr;
};

TEST_F(DpiPageTest, ShowsWhatTheStoreHolds) {
    DUI::DPIControl* levels = page->Levels();
    EXPECT_EQ(levels->GetItemCount(), Stored(L"dpi_count"));
    EXPECT_EQ(levels->GetSelectItem(), Stored(L"dpi_index"));
    EXPECT_EQ(levels->GetDPIValue(0), Stored(L"dpi_group0_value"));
    // The simulated VX7 reports the fast rates.
    EXPECT_EQ(page->Rates()->GetItemCount(), 7);
}

// The second click on the level that is already selected must send no second set-DPI report. The
// level must reach the store and the memory, and the DPI pop-up must count one show.
TEST_F(DpiPageTest, SelectingALevelTwiceSendsOnce) {
    const int before = FramesWith(kSetDpiCommand);
    // Picks a level other than the current one, so the first click is a real change.
    const int target = page->SelectedLevel() == 2 ? 3 : 2;
    page->Levels()->SetSelectItem(target);
    Notify(DpiPage::kLevels, kClicked, target);
    Settle();
    Notify(DpiPage::kLevels, kClicked, target);
    Settle();
    EXPECT_EQ(FramesWith(kSetDpiCommand), before + 1);
    EXPECT_EQ(Stored(L"dpi_index"), target);
    EXPECT_EQ(Memory().dpi_index, target);
    EXPECT_EQ(window->DpiPopup()->Shows(), 1);
}

TEST_F(DpiPageTest, SliderReleaseStoresTheSelectedLevelsDpi) {
    const int level = page->SelectedLevel();
    const int before = FramesWith(kSetDpiCommand);
    // Code 8 is the slider moving: at position 51 the selected card already shows 5500, yet
    // nothing is sent. Only the kClicked release stores 5500, writes it to the mouse and sends one
    // set-DPI report.
    Notify(DpiPage::kSlider, 8, 40);  // moving: the card follows, nothing is sent
    Notify(DpiPage::kSlider, 8, 51);
    EXPECT_EQ(page->Levels()->GetDPIValue(level), 5500);
    Settle();
    EXPECT_EQ(FramesWith(kSetDpiCommand), before);
    Notify(DpiPage::kSlider, kClicked, 51);
    Settle();
    EXPECT_EQ(Stored(L"dpi_group" + std::to_wstring(level) + L"_value"), 5500);
    EXPECT_EQ(sim::DecodeDpi(Memory().dpi_raw[level]), 5500);
    EXPECT_EQ(FramesWith(kSetDpiCommand), before + 1);
}

// With six levels and level 4 selected, cutting the count to 3 leaves index 4 past the last level.
// The index falls back to 0 in the store and in memory, and the control shows 3 levels.
TEST_F(DpiPageTest, FewerLevelsThanTheCurrentOneSelectTheFirst) {
    ChooseRow(page->CountBox(), 6);
    page->Levels()->SetSelectItem(4);
    Notify(DpiPage::kLevels, kClicked, 4);
    Settle();
    ASSERT_EQ(Stored(L"dpi_index"), 4);
    ChooseRow(page->CountBox(), 3);
    EXPECT_EQ(Stored(L"dpi_count"), 3);
    EXPECT_EQ(Stored(L"dpi_index"), 0);
    EXPECT_EQ(page->Levels()->GetItemCount(), 3);
    const sim::OnboardMemory m = Memory();
    EXPECT_EQ(m.dpi_count, 3);
    EXPECT_EQ(m.dpi_index, 0);
}

// A typed 20000 is held to 10000 on the card, in the store and in the mouse's memory once the
// editor closes.
TEST_F(DpiPageTest, ATypedDpiBeyondTheLimitsIsStoredAsTheMouseRunsIt) {
    DUI::DPIControl* levels = page->Levels();
    levels->SetSelectItem(1);
    levels->ShowEdit();
    levels->SetEditText(L"20000");
    levels->HideEdit();  // the editor closes: the page hears of it
    Settle();
    EXPECT_EQ(Stored(L"dpi_group1_value"), 10000);
    EXPECT_EQ(levels->GetDPIValue(1), 10000);
    EXPECT_EQ(sim::DecodeDpi(Memory().dpi_raw[1]), 10000);
}

// One row of the option table: the action on the page, the store key with its expected integer,
// and a getter for the matching field of the mouse's memory with its expected value.
struct OptionCase {
    const char* name;
    std::function<void(DpiPageTest&)> act;
    const wchar_t* key;
    int stored;
    std::function<int(const sim::OnboardMemory&)> in_mouse;
    int expected_in_mouse;
};

class DpiOption : public DpiPageTest, public ::testing::WithParamInterface<OptionCase> {};

// Every option must also leave the saving pop-up shown.
TEST_P(DpiOption, StoresAndReachesTheMouse) {
    const OptionCase& c = GetParam();
    boxes.clear();
    c.act(*this);
    Settle();
    EXPECT_EQ(Stored(c.key), c.stored);
    EXPECT_EQ(c.in_mouse(Memory()), c.expected_in_mouse);
    EXPECT_TRUE(window->SavePopup() != nullptr && window->SavePopup()->Shown());
}

// Sets the check box, then notifies the window with lParam 1 for on or 0 for off, as the box's
// click would.
void Check(DpiPageTest& t, DUI::MControl* box, bool on) {
    auto* check = dynamic_cast<DUI::CheckTypeButton*>(box);
    ASSERT_NE(check, nullptr);
    check->SetCheck(on ? 1 : 0);
    t.w()->OnMessage(box->GetControlID(), kClicked, 0, on ? 1 : 0);
}

// Writes the text into the response-time box and sends code 29 from kResponse.
void TypeResponse(DpiPageTest& t, const wchar_t* text) {
    auto* edit = t.w()->DpiPageShown()->ResponseBox();
    ASSERT_NE(edit, nullptr);
    edit->SetEditText(text);
    t.w()->OnMessage(DpiPage::kResponse, 29, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    DpiPage, DpiOption,
    ::testing::Values(
        OptionCase{"ReportRate500",
                   [](DpiPageTest& f) {
                       auto* rates = f.w()->DpiPageShown()->Rates();
                       int item = -1;
                       // Finds the row whose key name is 500Hz; that rate is stored and sent as 2.
                       for (int i = 0; i < rates->GetItemCount(); ++i) {
                           if (rates->GetItemKeyName(i) == L"500Hz")
                               item = i;
                       }
                       ASSERT_GE(item, 0);
                       f.w()->OnMessage(DpiPage::kRate, kClicked, item, 0);
                   },
                   L"report_rate", 2, [](const sim::OnboardMemory& m) { return m.report_rate; }, 2},
        OptionCase{"LiftOff2mm",
                   [](DpiPageTest& f) { f.w()->OnMessage(DpiPage::kLift2, kClicked, 0, 1); },
                   L"liftoff_height", 2, [](const sim::OnboardMemory& m) { return m.liftoff; }, 2},
        OptionCase{"AngleSnapping",
                   [](DpiPageTest& f) {
                       DUI::MControl* page = f.w()->FrameControl(DpiPage::kContainer);
                       // Clears ripple and motion sync first, then turns angle snapping on.
                       // sensor_flag must read 8 in the store and sensor_flag_8 must read 1 in
                       // memory.
                       for (unsigned id : {DpiPage::kRipple, DpiPage::kMotionSync}) {
                           dynamic_cast<DUI::CheckTypeButton*>(page->GetControl(id))->SetCheck(0);
                       }
                       Check(f, page->GetControl(DpiPage::kAngleSnap), true);
                   },
                   L"sensor_flag", 8, [](const sim::OnboardMemory& m) { return m.sensor_flag_8; },
                   1},
        OptionCase{"WakeByMovingOff",
                   [](DpiPageTest& f) {
                       // Turning wake-by-moving off stores 0 under move_wakeup and writes 0 to
                       // memory.
                       Check(f,
                             f.w()->FrameControl(DpiPage::kContainer)->GetControl(DpiPage::kWake),
                             false);
                   },
                   L"move_wakeup", 0, [](const sim::OnboardMemory& m) { return m.move_wakeup; }, 0},
        OptionCase{"ResponseTimeClampedHigh", [](DpiPageTest& f) { TypeResponse(f, L"35"); },
                   L"button_respondtime", 20,
                   [](const sim::OnboardMemory& m) { return m.button_respondtime; }, 20},
        OptionCase{"ResponseTimeClampedLow",
                   [](DpiPageTest& f) {
                       // Typed response times are held to a range: 35 comes out as 20 in the other
                       // case. Here 7 is settled first, so the 0 checked afterwards can only come
                       // from the -3.
                       TypeResponse(f, L"7");
                       f.Settled();
                       TypeResponse(f, L"-3");
                   },
                   L"button_respondtime", 0,
                   [](const sim::OnboardMemory& m) { return m.button_respondtime; }, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Data 10 in the sleep box is stored under sleep_light and written to the mouse's memory.
TEST_F(DpiPageTest, SleepTimeGoesOutWithThePowerOptions) {
    ChooseRow(dynamic_cast<DUI::MComboBox*>(Control(DpiPage::kSleep)), 10);
    EXPECT_EQ(Stored(L"sleep_light"), 10);
    EXPECT_EQ(Memory().sleep_light, 10);
}

// Cuts the count to 2, then asks for the defaults. Answering 2 changes nothing. Answering 1
// restores the model's count of 6 in the store, the memory and the control, while rate_ceiling
// stays 7 and the rate list keeps its seven rows.
TEST_F(DpiPageTest, RestoringDefaultsAsksAndKeepsTheFastRates) {
    ChooseRow(page->CountBox(), 2);
    box_answer = 2;
    Notify(DpiPage::kReset, kClicked);
    Settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Stored(L"dpi_count"), 2);  // declined: unchanged

    box_answer = 1;
    Notify(DpiPage::kReset, kClicked);
    Settle();
    EXPECT_EQ(Stored(L"dpi_count"), 6);  // the model's default
    EXPECT_EQ(Memory().dpi_count, 6);
    EXPECT_EQ(page->Levels()->GetItemCount(), 6);
    // The mouse still offers 8000 Hz after the defaults.
    EXPECT_EQ(window->Params().rate_ceiling, 7);
    EXPECT_EQ(page->Rates()->GetItemCount(), 7);
}

// The pointer button lives in the mouse container, not in the DPI container. One click must open
// the desktop's mouse settings exactly once.
TEST_F(DpiPageTest, PointerSettingsButtonOpensTheDesktopsMouseSettings) {
    DUI::MControl* mouse = window->FrameControl(DpiPage::kMouseContainer);
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(mouse->GetControl(DpiPage::kPointerButton), nullptr);
    EXPECT_EQ(Click(DpiPage::kPointerButton), 1);
    EXPECT_EQ(mouse_settings_opened, 1);
}

}  // namespace
}  // namespace pellora::testing
