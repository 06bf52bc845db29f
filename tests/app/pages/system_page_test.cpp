// The system settings view and the mouse-settings tab: language, autorun, exit mode, factory
// reset and the version lines.

#include "pages/system_page.h"
#include "files/language.h"
#include "page_fixture.h"
#include "pages/factory_reset.h"
#include "pages/lighting_page.h"
#include "pages/mouse_page.h"
#include "platform/autorun.h"
#include "store/default_config.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"

namespace pellora::testing {
namespace {

using SP = SystemPage;

// Fixture for the system view: each test opens the main window, with or without a simulated mouse,
// shows the system page and keeps it in `page` for the test body.
class SystemPageTest : public PageTest {
  protected:
    // With `device` false the window starts with no mouse plugged, so the settings that live only
    // on the computer (autorun, exit mode, the reset notice) are tested without a device.
    void OpenSystem(bool device = true) {
        if (device) {
            OpenDevice();
        } else {
            Start<AnsweringWindow>();
        }
        ASSERT_TRUE(ShowView(kPageSystem));
        page = PageNamed<SystemPage>(kPageSystem);
        ASSERT_NE(page, nullptr);
    }
    // Control is reached through each concrete page type in turn; a page of any other type, or a
    // control without a font title, yields an empty string rather than a failure.
    std::wstring Title(Page* p, unsigned id) {
        DUI::MControl* c = nullptr;
        if (auto* s = dynamic_cast<SystemPage*>(p)) {
            c = s->Control(id);
        } else if (auto* l = dynamic_cast<LightingPage*>(p)) {
            c = l->Control(id);
        } else if (auto* m = dynamic_cast<MousePage*>(p)) {
            c = m->Control(id);
        }
        auto* f = dynamic_cast<DUI::MControlFont*>(c);
        return f != nullptr ? std::wstring(f->GetTitle()) : L"";
    }
    SystemPage* page = nullptr;
};

// Only two languages are offered: the first row holds Simplified Chinese, and English is selected
// at start. Committing English again must leave the stored LCID alone. Committing Chinese must
// update the current language and the stored LCID, and retitle the system, lighting and mouse
// pages and the fifth tab at once.
TEST_F(SystemPageTest, ChoosingAnotherLanguageSwitchesEveryPageAtOnce) {
    OpenSystem();
    auto* list = dynamic_cast<DUI::MComboBox*>(page->Control(SP::kLanguageList));
    ASSERT_NE(list, nullptr);
    // Only the installed languages are offered, in the list's order.
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemData(0), kLanguageChineseSimplified);
    EXPECT_EQ(list->GetCurData(), kLanguageEnglish);

    // Committing the language in use changes nothing.
    WriteAppRegString(L"LCID", L"0");
    Notify(SP::kLanguageList, 2);
    EXPECT_EQ(ReadAppRegInt(L"LCID"), 0);

    list->SelectData(kLanguageChineseSimplified);
    Notify(SP::kLanguageList, 2);
    EXPECT_EQ(GetCurrentLanguage(), kLanguageChineseSimplified);
    EXPECT_EQ(ReadAppRegInt(L"LCID"), kLanguageChineseSimplified);
    // Text 265 is read after the switch; because it no longer equals the English caption, the
    // checks below prove that the titles really changed.
    const std::wstring lighting_title = pellora::GetText(265);
    EXPECT_NE(lighting_title, L"Lighting");
    EXPECT_EQ(Title(page, SP::kLanguageLabel), pellora::GetText(600));
    EXPECT_EQ(Title(PageNamed<LightingPage>(kPageLighting), LightingPage::kTitle), lighting_title);
    EXPECT_EQ(Title(PageNamed<MousePage>(kPageMouse), MousePage::kTitle), pellora::GetText(76));
    DUI::TabItemInfo tab;
    ASSERT_TRUE(window->TabStrip()->GetItemInfo(4, tab));
    EXPECT_EQ(tab.text, pellora::GetText(75));
    // English is chosen again at the end, so the Chinese texts do not remain in effect after this
    // test.
    ChooseLanguage(kLanguageEnglish);
}

// The minimised option stays disabled until autorun is turned on. Turning autorun off must also
// uncheck the option, disable it and write 0 to `autorun_minimize`.
TEST_F(SystemPageTest, AutorunAndItsMinimisedOption) {
    OpenSystem(false);
    auto* start = dynamic_cast<DUI::CCheckButton*>(page->Control(SP::kAutorun));
    auto* minimised = dynamic_cast<DUI::CCheckButton*>(page->Control(SP::kAutorunMinimised));
    EXPECT_EQ(start->GetCheck(), 0);
    EXPECT_EQ(minimised->IsEnabled(), 0);

    // The check state is set before the notification, as a real click would do, because the page
    // reads the state when it handles the notice.
    start->SetCheck(1);
    Notify(SP::kAutorun, 2);
    EXPECT_TRUE(IsAutorunEnabled());
    EXPECT_TRUE(std::filesystem::exists(AutostartFilePath()));
    EXPECT_EQ(minimised->IsEnabled(), 1);
    minimised->SetCheck(1);
    Notify(SP::kAutorunMinimised, 2);
    EXPECT_EQ(ReadAppRegInt(L"autorun_minimize"), 1);

    start->SetCheck(0);
    Notify(SP::kAutorun, 2);
    EXPECT_FALSE(IsAutorunEnabled());
    EXPECT_EQ(ReadAppRegInt(L"autorun_minimize"), 0);
    EXPECT_EQ(minimised->GetCheck(), 0);
    EXPECT_EQ(minimised->IsEnabled(), 0);
}

// The two radio buttons share one value: 0 means quit the program and 1 means go to the tray. Quit
// is checked by default.
TEST_F(SystemPageTest, ExitModeIsWrittenAndShownAgain) {
    OpenSystem(false);
    auto* tray = dynamic_cast<DUI::CRadioButton*>(page->Control(SP::kExitToTray));
    auto* quit = dynamic_cast<DUI::CRadioButton*>(page->Control(SP::kExitProgram));
    EXPECT_EQ(quit->GetCheck(), 1);
    tray->SetCheck(1);
    Notify(SP::kExitToTray, 2);
    EXPECT_EQ(ReadAppRegInt(L"exit_mode"), 1);
    EXPECT_EQ(quit->GetCheck(), 0);
    quit->SetCheck(1);
    Notify(SP::kExitProgram, 2);
    EXPECT_EQ(ReadAppRegInt(L"exit_mode"), 0);
    // The value is written straight to the store, so ShowStoredChoices has to read it back from
    // there rather than keep the last click.
    WriteAppRegString(L"exit_mode", L"1");
    page->ShowStoredChoices();
    EXPECT_EQ(tray->GetCheck(), 1);
}

TEST_F(SystemPageTest, FactoryResetWithoutADeviceOnlyInforms) {
    OpenSystem(false);
    Notify(SP::kReset, 2);
    ASSERT_EQ(Window().asked.size(), 1u);
    EXPECT_EQ(Window().asked[0], pellora::GetText(57));
    EXPECT_EQ(Window().button_counts[0], kMessageOneButton);
}

// Cancelling the question keeps the stored values. Confirming it writes the defaults, here 1 and
// 6, and then sends reports to the mouse. `sent_before` indexes the first new report.
TEST_F(SystemPageTest, FactoryResetStoresTheDefaultsThenResetsTheMouse) {
    OpenDevice();
    const int profile = Profile();
    ASSERT_GT(profile, 0);
    Db().SetConfigValue(profile, L"liftoff_height", L"2");
    Db().SetConfigValue(profile, L"sleep_light", L"3");

    Window().answer = kMessageCancel;
    Notify(mainwnd::kResetButtonMouse, 2);
    EXPECT_EQ(Config(L"liftoff_height"), L"2");

    Window().answer = static_cast<int>(DUI::IDOK);
    const size_t sent_before = bus->ReceivedReports(1).size();
    Notify(mainwnd::kResetButtonMouse, 2);
    EXPECT_EQ(Config(L"liftoff_height"), L"1");
    EXPECT_EQ(Config(L"sleep_light"), L"6");
    const auto reports = bus->ReceivedReports(1);
    ASSERT_GT(reports.size(), sent_before);
    // The reset command goes first, the stored settings after it.
    EXPECT_EQ(reports[sent_before][1], 0x0F);
    // The default lift-off value of 1 reaching the simulated mouse's memory shows that the stored
    // settings were sent after the reset.
    EXPECT_EQ(Memory().liftoff, 1);
}

// Works on a bare store with no window. Two profiles with changed values must both end up holding
// every entry of kDefaultConfig, whose UTF-8 keys and values are widened before they are compared.
TEST(FactoryResetStore, EveryProfileBackToItsDefaultsInOneGo) {
    TempDir dir{"pellora-reset"};
    DeviceDatabase db;
    std::filesystem::create_directories(dir.path() / "db");
    ASSERT_TRUE(db.OpenForDevice(dir.path(), L"vx7"));
    const int a = db.AddProfile({0, L"A", L"", 0, 1});
    const int b = db.AddProfile({0, L"B", L"", 0, 0});
    db.SetConfigValue(a, L"dpi_index", L"3");
    db.SetConfigValue(b, L"report_rate", L"8");
    ASSERT_TRUE(ResetStoredConfig(db));
    for (const DefaultConfigEntry& e : kDefaultConfig) {
        for (int profile : {a, b}) {
            std::wstring value;
            ASSERT_TRUE(db.GetConfigValue(profile, DUI::Utf8ToWide(e.key), value)) << e.key;
            EXPECT_EQ(value, DUI::Utf8ToWide(e.value)) << e.key;
        }
    }
}

}  // namespace
}  // namespace pellora::testing
