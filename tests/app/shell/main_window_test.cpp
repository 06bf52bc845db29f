// The main window's views, navigation, exits and the messages it answers, on the simulated
// mouse.

#include "main_window_fixture.h"

#include "device/worker/task_codes.h"
#include "tessel/controls/lists.h"
#include "tessel/widgets/device_widgets.h"

namespace pellora::testing {
namespace {

using namespace mainwnd;

// ---- start-up: what the first refresh shows ----

struct StartCase {
    // Runs the main window over the simulated bus and checks its views, tab navigation, device
    // hot-plug, the close button and the window manager's close, the tray, remote quit, profile
    // switching, dragging by the caption, scaling, named views, languages and link buttons. Most
    // tests start with Start, or with OpenCable in DeviceOpen, and then drive the window through
    // Click, Send or the tab strip. Settle is needed wherever the worker thread posts results
    // back, because until the window thread pumps them nothing shows. Hooks record exits, opened
    // addresses and tray removals instead of performing them. StartCase names each start-up
    // scenario.
    const char* name;
    // Mouse types and links plugged before Start, so the first refresh already sees them.
    std::vector<std::pair<int, Link>> plugged;
    // Id of the text expected in the state field.
    int state_text;
    // Whether the device list is expected to be shown, as opposed to the no-device panel.
    bool device_list;
    bool no_device_panel;
};

class StartView : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {};

// Whatever is plugged, start-up lands on the home view with the device frame hidden.
TEST_P(StartView, FirstRefreshShowsHome) {
    const StartCase& c = GetParam();
    for (const auto& [type, link] : c.plugged) {
        bus->Plug(type, link);
    }
    Start();
    EXPECT_EQ(window->View(), FrameView::kHome);
    EXPECT_EQ(window->StateText(), c.state_text);
    EXPECT_EQ(Shown(kDeviceList), c.device_list);
    EXPECT_EQ(Shown(kNoDevicePicture), c.no_device_panel);
    EXPECT_EQ(Shown(kNoDeviceText), c.no_device_panel);
    EXPECT_FALSE(Shown(kTabStrip));
    EXPECT_FALSE(Shown(kTabBackground));
    EXPECT_FALSE(Shown(kCustomKeyContainer));
    EXPECT_TRUE(Shown(kHomeContainer));
    EXPECT_EQ(window->TabStrip()->GetSelectItem(), kHomeTabIndex);
    // The window_ready hook fires once per start.
    EXPECT_EQ(ready_calls, 1);
    DUI::CString title;
    window->GetWindowTextW(title);
    EXPECT_EQ(title, L"Pellora");  // the configured name
    // A fixed-size frame: nothing to resize or maximise it with.
    EXPECT_EQ(window->GetStyle() & (DUI::WS_THICKFRAME | DUI::WS_CAPTION), 0u);
}

// A receiver alone counts as a device, just as a cable does: the list is shown and the no-device
// panel is hidden.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartView,
    ::testing::Values(StartCase{"NoDevice", {}, kTextNoDeviceState, false, true},
                      StartCase{"Cable", {{1, Link::kCable}}, kTextCable, true, false},
                      StartCase{
                          "ReceiverOnly", {{1, Link::kReceiver}}, kTextReceiver, true, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- the remembered model ----

TEST_F(MainWindowTest, RememberedModelSurvivesStartAndUnknownOneIsReplaced) {
    for (const auto& [stored, expected] :
         std::vector<std::pair<std::wstring, int>>{{L"2", 2}, {L"57", 101}, {L"", 101}}) {
        SCOPED_TRACE(DUI::WideToUtf8(stored));
        // The second write restores the value under test in case the read that creates the file
        // has changed it.
        SettingsFile(SettingsFilePath()).WriteString(L"DeviceType", stored);
        ReadAppRegInt(L"DeviceType");  // creates the file as the program would
        SettingsFile(SettingsFilePath()).WriteString(L"DeviceType", stored);
        // After the previous Stop the core has taken the bus with it, so Create builds a fresh
        // one.
        Start();
        EXPECT_EQ(ReadAppRegInt(L"DeviceType"), expected);
        Stop();
    }
}

// ---- opening a device and the tabs ----

class DeviceOpen : public MainWindowTest {
  protected:
    // Model 1 by default; the named-view test passes 2 for a model without lighting.
    void OpenCable(int type = 1) {
        bus->Plug(type, Link::kCable);
        Start();
        OpenSelected();
    }
};

TEST_F(DeviceOpen, ClickOpensTheKeyTabWithTheFrameOfADevice) {
    OpenCable();
    EXPECT_EQ(window->View(), FrameView::kDevice);
    EXPECT_EQ(window->CurrentDevice(), 1);
    EXPECT_EQ(window->TabStrip()->GetSelectItem(), kKeyTabIndex);
    // The device frame: tab strip, state, profile and reset buttons, battery, the key page and the
    // picture.
    for (unsigned id : {kTabStrip, kTabBackground, kDeviceState, kProfileButton, kResetButton,
                        kBattery, kKeyContainer, kDevicePicture}) {
        EXPECT_TRUE(Shown(id)) << id;
    }
    for (unsigned id : {kHomeContainer, kDeviceList, kCustomKeyContainer, kSystemContainer}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    EXPECT_EQ(window->StateText(), kTextCable);
}

TEST_F(DeviceOpen, EachTabShowsItsContainerAndHomeHidesTheDeviceFrame) {
    OpenCable();
    const struct {
        int index;
        unsigned container;
        bool device_frame;
    } tabs[] = {{2, kDpiContainer, true},      {3, kMacroContainer, true},
                {4, kLightingContainer, true}, {5, kMouseContainer, true},
                {1, kKeyContainer, true},      {0, kHomeContainer, false}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.index);
        window->TabStrip()->SetSelectItem(t.index);
        EXPECT_TRUE(Shown(t.container));
        for (unsigned other : {kHomeContainer, kKeyContainer, kDpiContainer, kMacroContainer,
                               kLightingContainer, kMouseContainer}) {
            if (other != t.container) {
                EXPECT_FALSE(Shown(other)) << other;
            }
        }
        EXPECT_EQ(Shown(kBattery), t.device_frame);
        EXPECT_EQ(Shown(kTabStrip), t.device_frame);
        EXPECT_EQ(Shown(kProfileButton), t.device_frame);
        // CurrentTab holds the tab item's id, not its position in the strip.
        EXPECT_EQ(window->CurrentTab(), static_cast<int>(window->TabStrip()->GetItemID(t.index)));
    }
    // Choosing home does not overwrite the last page tab, so it still holds the key tab from the
    // step before.
    EXPECT_EQ(window->LastPageTab(), 1);
}

TEST_F(DeviceOpen, CustomKeyPanelNeverOutlivesTheKeyTab) {
    OpenCable();
    // The key page shows the panel while a key is being edited.
    auto* panel = window->GetControl(kCustomKeyContainer);
    ASSERT_NE(panel, nullptr);
    // The panel is made visible by hand, as the key page does while a key is being edited.
    panel->SetVisible(1);
    window->TabStrip()->SetSelectItem(2);
    EXPECT_FALSE(Shown(kCustomKeyContainer));
}

TEST_F(DeviceOpen, RememberedTabTheModelLacksFallsBackToKeys) {
    // The lighting tab was last used on the VX7; the VX3 has no lighting.
    bus->Plug(1, Link::kCable);
    bus->Plug(2, Link::kCable);
    Start();
    window->DeviceList()->SetSelectDevice(1);
    OpenSelected();
    window->TabStrip()->SetSelectItem(kLightingTabIndex);
    EXPECT_EQ(window->LastPageTab(), kLightingTabIndex);
    window->TabStrip()->SetSelectItem(kHomeTabIndex);
    window->DeviceList()->SetSelectDevice(2);
    OpenSelected();
    EXPECT_EQ(window->CurrentDevice(), 2);
    // The lighting tab is hidden for this model, so the remembered lighting tab cannot be
    // reselected and keys are chosen instead.
    EXPECT_FALSE(window->TabStrip()->GetItemVisible(kLightingTabIndex));
    EXPECT_EQ(window->TabStrip()->GetSelectItem(), kKeyTabIndex);
    EXPECT_TRUE(Shown(kKeyContainer));
}

TEST_F(MainWindowTest, ClickWithNoConnectedEntryIsIgnored) {
    Start();
    ASSERT_EQ(window->DeviceList()->GetOnlineDevCount(), 0);
    const int stored = ReadAppRegInt(L"DeviceType");
    // The click is consumed and returns 1, but with no online device nothing is opened and the
    // stored DeviceType stays as it was.
    EXPECT_EQ(Click(kDeviceList), 1);
    Settle();
    EXPECT_EQ(window->View(), FrameView::kHome);
    EXPECT_EQ(window->CurrentDevice(), 0);
    EXPECT_EQ(ReadAppRegInt(L"DeviceType"), stored);
}

// ---- the system settings view ----

TEST_F(MainWindowTest, SettingsViewWithoutDeviceReturnsHome) {
    Start();
    Click(kSettingsButton);
    EXPECT_EQ(window->View(), FrameView::kSystem);
    EXPECT_TRUE(Shown(kSystemContainer));
    // While the settings view is shown, its own button is hidden, so a second click cannot reach
    // it.
    EXPECT_FALSE(Shown(kSettingsButton));
    EXPECT_FALSE(Shown(kNoDevicePicture));
    Click(kSystemReturn);
    EXPECT_EQ(window->View(), FrameView::kHome);
    EXPECT_EQ(window->TabStrip()->GetSelectItem(), kHomeTabIndex);
    EXPECT_TRUE(Shown(kHomeContainer));
    EXPECT_TRUE(Shown(kNoDevicePicture));
    EXPECT_TRUE(Shown(kSettingsButton));
    EXPECT_FALSE(Shown(kSystemContainer));
}

TEST_F(DeviceOpen, SettingsViewWithADeviceReturnsToTheLastPage) {
    OpenCable();
    window->TabStrip()->SetSelectItem(2);
    Click(kSettingsButton);
    // The settings view hides the device frame as well, and returning brings back tab 2 and its
    // container.
    EXPECT_FALSE(Shown(kTabStrip));
    EXPECT_FALSE(Shown(kBattery));
    EXPECT_FALSE(Shown(kDpiContainer));
    Click(kSystemReturn);
    EXPECT_EQ(window->View(), FrameView::kDevice);
    EXPECT_TRUE(Shown(kTabStrip));
    EXPECT_TRUE(Shown(kDpiContainer));
    EXPECT_TRUE(Shown(kBattery));
    EXPECT_EQ(window->TabStrip()->GetSelectItem(), 2);
}

// ---- devices coming and going ----

TEST_F(DeviceOpen, UnplugAndReplugThroughThePostedDeviceChange) {
    OpenCable();
    // Replug delivers the hot-plug broadcast from another thread, so these checks also cover the
    // window's handling of a posted device change.
    Replug(1, Link::kCable, false);
    EXPECT_EQ(window->View(), FrameView::kHome);
    EXPECT_EQ(window->StateText(), kTextNoDeviceState);
    EXPECT_TRUE(Shown(kNoDevicePicture));
    EXPECT_FALSE(Shown(kTabStrip));
    EXPECT_FALSE(window->DeviceOnline());

    Replug(1, Link::kCable, true);
    EXPECT_EQ(window->StateText(), kTextCable);
    EXPECT_TRUE(Shown(kDeviceList));
    EXPECT_FALSE(Shown(kNoDevicePicture));
    EXPECT_TRUE(window->DeviceOnline());
}

// ---- exits ----

struct ExitCase {
    const char* name;
    // The exit_mode value written to the settings file.
    const wchar_t* exit_mode;
    // Whether a tray host is present.
    bool tray;
    bool ends;
    bool visible_after;
    bool minimised_after;
};

class CloseButton : public MainWindowTest, public ::testing::WithParamInterface<ExitCase> {};

// Each case closes twice, first with the close button and then with a posted WM_CLOSE, and checks
// the same outcome both times.
TEST_P(CloseButton, FollowsTheExitModeForButtonAndWindowManagerClose) {
    const ExitCase& c = GetParam();
    tray_host = c.tray;
    Start();
    // Written after Start, so the close path reads the mode at the time of closing.
    SettingsFile(SettingsFilePath()).WriteString(L"exit_mode", c.exit_mode);
    for (int via_window_manager = 0; via_window_manager < 2; ++via_window_manager) {
        SCOPED_TRACE(via_window_manager);
        window->ShowWindow(DUI::SW_SHOWNORMAL);
        if (via_window_manager) {
            DUI::PostMessageW(window->GetSafeHwnd(), DUI::WM_CLOSE, 0, 0);
            DUI::MWindow::PumpUntilIdle();
        } else {
            Click(kCloseButton);
        }
        // end_program is a recorder, so the window exists even in the case that ends.
        ASSERT_TRUE(DUI::IsWindow(window->GetSafeHwnd()));
        // The program ends once, whichever path asks again.
        EXPECT_EQ(ends.size(), c.ends ? 1u : 0u);
        // When the first close has already ended the program, the second only has to leave the
        // count at 1, and the window state is not checked.
        if (c.ends && via_window_manager) {
            continue;
        }
        EXPECT_EQ(window->IsWindowVisible() != 0 && !window->IsIconic(), c.visible_after);
        EXPECT_EQ(window->IsIconic() != 0, c.minimised_after);
    }
    EXPECT_EQ(tray_removals > 0, c.ends);
}

// A mode of "0" ends the program. A mode of "1" hides to the tray when a host exists and minimises
// when none does.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, CloseButton,
    ::testing::Values(ExitCase{"EndsByDefault", L"0", true, true, false, false},
                      ExitCase{"HidesToTray", L"1", true, false, false, false},
                      ExitCase{"MinimisesWithoutTray", L"1", false, false, false, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MainWindowTest, TrayExitAndRemoteQuitEndOnceAndOtherQuitCodesAreIgnored) {
    tray_host = true;
    Start();
    // Quit code 611 is not kRemoteQuitCode: the message returns 0 and nothing ends.
    EXPECT_EQ(Send(WM_REMOTE_QUIT, 0, 611), 0);
    EXPECT_TRUE(ends.empty());
    Send(DUI::WM_COMMAND, ID_TRAY_EXIT, 0);
    Send(WM_REMOTE_QUIT, 0, kRemoteQuitCode);
    Send(DUI::WM_COMMAND, ID_TRAY_EXIT, 0);
    // Three exit requests record a single end, with code 0, and remove the tray once.
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(tray_removals, 1);
    EXPECT_FALSE(window->IsWindowVisible());
}

TEST_F(DeviceOpen, EndingLetsTheWorkerSendWhatIsQueued) {
    OpenCable();
    const std::size_t before = bus->ReceivedReports(1).size();
    // The task is queued right before the quit so that the test can see whether ending drains it.
    window->QueueTask(task::kDpiLevels);
    Send(WM_REMOTE_QUIT, 0, kRemoteQuitCode);
    ASSERT_EQ(ends.size(), 1u);
    // After the end is recorded the worker's queue is empty and new reports reached the mouse, so
    // the task went out before the program stopped.
    EXPECT_EQ(window->Worker()->QueuedTasks(), 0u);
    EXPECT_GT(bus->ReceivedReports(1).size(), before);
}

TEST_F(MainWindowTest, TrayMenuOpensAtTheRightClickAndARefreshClosesIt) {
    tray_host = true;
    Start();
    Send(WM_TRAY_CALLBACK, 0, kTrayRightUp);
    DUI::MWindow::PumpUntilIdle();
    // The tray menu is found by its window title; exactly one is open.
    ASSERT_EQ(DUI::FindWindowsW(nullptr, L"Menu Window").size(), 1u);
    // A device arriving refreshes the list; the menu belonged to the state before.
    Replug(1, Link::kCable, true);
    DUI::MWindow::PumpUntilIdle();
    EXPECT_TRUE(DUI::FindWindowsW(nullptr, L"Menu Window").empty());
    // The refresh closed the menu as a transient window and counted it.
    EXPECT_GT(window->TransientCloses(), 0);
}

TEST_F(MainWindowTest, TrayClickBringsTheHiddenWindowBackAndOnlyAShownWindowAnimates) {
    tray_host = true;
    Start();
    // Nothing animates until the battery charges.
    EXPECT_FALSE(window->AnimationsRunning());
    // Battery 50 with the second argument 1 starts the animations, and a 0 there stops them again
    // below.
    window->SetBatteryInfo(50, 1);
    DUI::MWindow::PumpUntilIdle();
    EXPECT_TRUE(window->AnimationsRunning());
    window->ShowWindow(DUI::SW_HIDE);
    // Hiding the window stops the animations, and showing it from the tray restarts them.
    EXPECT_FALSE(window->AnimationsRunning());
    Send(WM_TRAY_CALLBACK, 0, kTrayLeftDown);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->AnimationsRunning());
    window->ShowWindow(DUI::SW_MINIMIZE);
    EXPECT_FALSE(window->AnimationsRunning());
    // An unrecognised tray message leaves the minimised window as it is.
    Send(WM_TRAY_CALLBACK, 0, kTrayRightUp + 1);  // any other pointer message: nothing
    EXPECT_TRUE(window->IsIconic());
    window->ShowWindow(DUI::SW_RESTORE);
    window->SetBatteryInfo(50, 0);
    DUI::MWindow::PumpUntilIdle();
    EXPECT_FALSE(window->AnimationsRunning());
}

TEST_F(MainWindowTest, AHiddenStartThatFoundNoTrayHidesWhenTheHostAppears) {
    Start();
    // Started minimised for want of a tray host, still minimised when it appears: hidden.
    window->ShowWindow(DUI::SW_MINIMIZE);
    // Armed while minimised, the window hides when the tray host appears.
    window->HideWhenTrayAppears();
    window->TrayHostChanged(true);
    EXPECT_FALSE(window->IsWindowVisible());
    // Once only, and never a window the user has restored.
    window->ShowWindow(DUI::SW_RESTORE);
    // Armed again but restored first, the window stays visible, and without arming a later host
    // change does not hide it.
    window->HideWhenTrayAppears();
    window->TrayHostChanged(true);
    EXPECT_TRUE(window->IsWindowVisible());
    window->ShowWindow(DUI::SW_MINIMIZE);
    window->TrayHostChanged(true);
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(MainWindowTest, LosingTheTrayHostBringsAHiddenWindowBackMinimised) {
    tray_host = true;
    Start();
    window->ShowWindow(DUI::SW_HIDE);
    tray_host = false;
    // With no tray, a hidden window could not be reached, so it comes back visible but minimised.
    window->TrayHostChanged(false);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->IsIconic());
}

// ---- profile switch (1705) ----

TEST_F(DeviceOpen, ProfileNotifySwitchesOnlyToAnExistingProfile) {
    OpenCable();
    const int before = window->ActiveProfile();
    ASSERT_GT(before, 0);
    ProfileInfo second;
    second.name = L"Second";
    const int other = core->db().AddProfile(second);
    ASSERT_GT(other, 0);

    // Id 9999 names no profile: the active profile stays the same in the window and in the store,
    // and no task is queued.
    Send(WM_PROFILE_NOTIFY, kProfileChosen, 9999);
    EXPECT_EQ(window->ActiveProfile(), before);
    EXPECT_EQ(core->db().GetActiveProfile(), before);
    EXPECT_EQ(window->Worker()->QueuedTasks(), 0u);

    const std::size_t reports = bus->ReceivedReports(1).size();
    Send(WM_PROFILE_NOTIFY, kProfileChosen, other);
    EXPECT_EQ(window->ActiveProfile(), other);
    EXPECT_EQ(core->db().GetActiveProfile(), other);
    auto* button = dynamic_cast<DUI::MControlFont*>(window->GetControl(kProfileButton));
    ASSERT_NE(button, nullptr);
    // The profile button's title follows the switch.
    EXPECT_EQ(button->GetTitle(), L"Second");
    Settle();
    EXPECT_GT(bus->ReceivedReports(1).size(), reports);  // task 5 went out
}

// ---- the caption band ----

class DragProbe : public DeviceMainDlg {
  public:
    using DeviceMainDlg::DeviceMainDlg;
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override {
        // Counts caption drags, which the window starts with a non-client button-down on
        // HTCAPTION, and then forwards the message so the window behaves as usual.
        if (msg == DUI::WM_NCLBUTTONDOWN && wParam == static_cast<unsigned>(DUI::HTCAPTION)) {
            ++drags;
        }
        return DeviceMainDlg::OnWindowMessage(msg, wParam, lParam);
    }
    int drags = 0;
};

TEST_F(MainWindowTest, TheTopBandDragsTheWindowExceptOnItsButtons) {
    Start<DragProbe>();
    auto& probe = static_cast<DragProbe&>(*window);
    const struct {
        int x, y;
        int drags;
    } presses[] = {{300, 25, 1}, {650, 30, 1}, {1200, 25, 0}, {300, 60, 0}, {300, 400, 0}};
    for (const auto& p : presses) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        probe.drags = 0;
        // A move comes before the press so that hit testing sees the pointer at that point.
        DUI::InjectMouse(window->GetSafeHwnd(), DUI::WM_MOUSEMOVE, p.x, p.y);
        DUI::InjectMouse(window->GetSafeHwnd(), DUI::WM_LBUTTONDOWN, p.x, p.y, DUI::MK_LBUTTON);
        DUI::InjectMouse(window->GetSafeHwnd(), DUI::WM_LBUTTONUP, p.x, p.y);
        DUI::MWindow::PumpUntilIdle();
        EXPECT_EQ(probe.drags, p.drags);
    }
}

// ---- threads ----

TEST_F(MainWindowTest, WorkerFinishesItsRefreshWithoutTheWindowPumping) {
    bus->Plug(1, Link::kReceiver);
    Create();
    // No message is run here: everything the worker shows waits in the window's queue.
    ASSERT_TRUE(window->Worker()->WaitUntilIdle(std::chrono::seconds(20)));
    EXPECT_EQ(window->StateText(), kTextNoDeviceState);
    Settle();
    EXPECT_EQ(window->StateText(), kTextReceiver);
}

// ---- size, views by name, language ----

TEST_F(MainWindowTest, HalfHeightWindowScalesTheCustomKeyPanel) {
    Start();
    // At 1300 by 394 the custom-key panel and the profile button take the half-height rectangles
    // from the layout test, while the close button stays fixed.
    window->MoveWindow(0, 0, kDesignWidth, kDesignHeight / 2);
    DUI::MWindow::PumpUntilIdle();
    EXPECT_FLOAT_EQ(window->Scale(), 0.5f);
    EXPECT_EQ(window->GetControl(kCustomKeyContainer)->GetRect(), DUI::CRect(305, 105, 905, 344));
    EXPECT_EQ(window->GetControl(kCloseButton)->GetRect(), DUI::CRect(1250, 10, 1280, 40));
    EXPECT_EQ(window->GetControl(kProfileButton)->GetRect(), DUI::CRect(1130, 356, 1280, 382));
}

// Named views change the view and show their container; a failed name leaves the previous
// container shown.
TEST_F(DeviceOpen, NamedViewsShowTheirContainer) {
    OpenCable(2);  // the VX3 has no lighting
    const struct {
        const char* name;
        bool ok;
        FrameView view;
        unsigned container;
    } cases[] = {
        {"dpi", true, FrameView::kDevice, kDpiContainer},
        {"system", true, FrameView::kSystem, kSystemContainer},
        {"macro", true, FrameView::kDevice, kMacroContainer},
        {"lighting", false, FrameView::kDevice, kMacroContainer},
        {"mouse", true, FrameView::kDevice, kMouseContainer},
        {"home", true, FrameView::kHome, kHomeContainer},
        {"keys", true, FrameView::kDevice, kKeyContainer},
        {"nonsense", false, FrameView::kDevice, kKeyContainer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window->ShowNamedView(c.name), c.ok);
        EXPECT_EQ(window->View(), c.view);
        EXPECT_TRUE(Shown(c.container));
    }
}

TEST_F(MainWindowTest, ReloadTextsFollowsTheLanguage) {
    Start();
    auto* state = dynamic_cast<DUI::MControlFont*>(window->GetControl(kDeviceState));
    ASSERT_NE(state, nullptr);
    const std::wstring english = state->GetTitle();
    ASSERT_FALSE(english.empty());
    SetCurrentLanguage(kLanguageChineseSimplified);
    // WM_RELOAD_TEXTS re-reads every text in the current language, so the state title changes to
    // the Chinese no-device text.
    Send(WM_RELOAD_TEXTS, 0, 0);
    EXPECT_NE(state->GetTitle(), english);
    EXPECT_EQ(state->GetTitle(), GetText(kTextNoDeviceState));
    SetCurrentLanguage(kLanguageEnglish);
}

TEST_F(MainWindowTest, TheNoDeviceViewNamesTheDoctorInEachLanguage) {
    Start();
    auto* hint = dynamic_cast<DUI::MControlFont*>(window->GetControl(kNoDeviceText));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Shown(kNoDeviceText));
    for (const int language : {kLanguageEnglish, kLanguageChineseSimplified}) {
        SetCurrentLanguage(language);
        Send(WM_RELOAD_TEXTS, 0, 0);
        // The hint joins the no-device text and the hint text with a line break, and in both
        // languages it contains the command name.
        EXPECT_EQ(hint->GetTitle(), GetText(kTextNoDevice) + L"\n" + GetText(kTextDoctorHint));
        EXPECT_NE(hint->GetTitle().find(L"pellora-cli doctor"), std::wstring::npos);
    }
    SetCurrentLanguage(kLanguageEnglish);
}

// ---- links ----

TEST_F(MainWindowTest, LinkButtonsOpenTheConfiguredAddresses) {
    Start();
    Click(kWebsiteLink);
    Click(kQaLink);
    // Code 1 on the feedback link is not a click, so only two addresses are recorded, in click
    // order.
    window->OnMessage(kFeedbackLink, 1, 0, 0);  // not a click
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], L"file:///usr/share/doc/pellora/index.html");
    EXPECT_EQ(opened[1], L"file:///usr/share/doc/pellora/questions.html");
}

}  // namespace
}  // namespace pellora::testing
