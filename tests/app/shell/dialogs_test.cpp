// The program's small windows: the message box's answers, the saving and DPI pop-ups' timing on
// the manual clock, the profile dialog's requests, the about window's version line and the
// names the profile list shows.

#include "main_window_fixture.h"

#include <fstream>
#include <iterator>

#include "files/exchange/profile_exchange.h"
#include "onboard_memory.h"
#include "pages/dialogs/about_dlg.h"
#include "pages/dialogs/dpi_msg_dlg.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/profile_dlg.h"
#include "pages/dialogs/profile_name.h"
#include "pages/dialogs/save_wait_dlg.h"
#include "tessel/controls/static_controls.h"
#include "tessel/widgets/macro_widgets.h"

namespace pellora::testing {
namespace {

using namespace mainwnd;
using std::chrono::milliseconds;

// ---- the message box ----

struct BoxCase {
    const char* name;
    int style;
    // What ends the box: a click on a button, or a WM_CLOSE with this wParam.
    unsigned clicked;
    // Read only when clicked is 0; it is sent as the wParam of the posted WM_CLOSE.
    DUI::WPARAM close_code;
    // The value Run() must return: 1 for the confirm button, and 2 for every other way out in the
    // cases below.
    int expected;
};

// Parameterised over BoxCase; the MainWindowTest base supplies the window environment the box is
// created in.
class MessageBoxAnswer : public MainWindowTest, public ::testing::WithParamInterface<BoxCase> {};

// Creates a parentless box, checks its title, and checks that a cancel button exists only in the
// two-button style. The box is then ended either by a click delivered straight to OnMessage or by
// a WM_CLOSE posted before Run(), so the close is already queued when the box's loop starts.
TEST_P(MessageBoxAnswer, OnlyTheConfirmButtonConfirms) {
    const BoxCase& c = GetParam();
    CUIMessageBox box(L"Restore?", L"Buttons", c.style);
    ASSERT_TRUE(box.CreateBox(nullptr));
    DUI::CString title;
    box.GetWindowTextW(title);
    EXPECT_EQ(title, L"MessageBox");
    EXPECT_EQ(box.GetControl(CUIMessageBox::kCancel) != nullptr,
              c.style == CUIMessageBox::kTwoButtons);
    if (c.clicked != 0) {
        ASSERT_NE(box.GetControl(c.clicked), nullptr);
        box.OnMessage(c.clicked, mainwnd::kClicked, 0, 0);
    } else {
        // The window manager's close, Alt+F4, or the program closing its transient windows.
        box.PostMessageW(DUI::WM_CLOSE, c.close_code, 0);
    }
    // Every way other than the confirm button, including a WM_CLOSE carrying IDOK, must come back
    // as 2.
    EXPECT_EQ(box.Run(), c.expected);
}

// Each case is named after its name field, so a failure reads as, for example,
// Dialogs/MessageBoxAnswer.CloseWithOkCode.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, MessageBoxAnswer,
    ::testing::Values(
        BoxCase{"ConfirmButton", CUIMessageBox::kTwoButtons, CUIMessageBox::kConfirm, 0, 1},
        BoxCase{"CancelButton", CUIMessageBox::kTwoButtons, CUIMessageBox::kCancel, 0, 2},
        BoxCase{"NoticeOk", CUIMessageBox::kOneButton, CUIMessageBox::kConfirm, 0, 1},
        BoxCase{"WindowManagerClose", CUIMessageBox::kTwoButtons, 0, 0, 2},
        BoxCase{"CloseWithOkCode", CUIMessageBox::kTwoButtons, 0, DUI::IDOK, 2},
        BoxCase{"TransientClose", CUIMessageBox::kTwoButtons, 0, DUI::IDCANCEL, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

class DialogWindow : public MainWindowTest {
  protected:
    // Reads one config key of a profile as text; GetConfigValue's success flag is ignored and only
    // the text is compared.
    std::wstring ConfigText(int profile, const std::wstring& key) {
        std::wstring value;
        core->db().GetConfigValue(profile, key, value);
        return value;
    }
    // Plugs a mouse of the given type over cable before Start, so it is present when the window
    // starts, then opens the selected device.
    void OpenCable(int type = 1) {
        bus->Plug(type, Link::kCable);
        Start();
        OpenSelected();
    }
};

// With answer_boxes off, the real CUIMessageBox runs. The close is queued on the window thread and
// reaches the box while ShowMessageBox is blocking, and the box must answer kCancelled.
TEST_F(DialogWindow, ClosingTransientWindowsDeclinesAnOpenQuestion) {
    answer_boxes = false;
    Start();
    // The real box this time: the close arrives while it runs.
    window->RunOnWindowThread([this] { window->CloseTransientWindows(); });
    EXPECT_EQ(window->ShowMessageBox(L"Reset the mouse?", L"Reset", CUIMessageBox::kTwoButtons),
              CUIMessageBox::kCancelled);
}

// ---- the saving pop-up ----

TEST_F(DialogWindow, SavingPopupStaysTwoSecondsAfterTheLastChangeAndThenRunsNoTimer) {
    SaveWaitDlg tip;
    ASSERT_TRUE(tip.CreatePopup(nullptr));
    EXPECT_FALSE(tip.Shown());
    EXPECT_FALSE(tip.AnimationRunning());
    // Moves the manual clock to an absolute time since the test began, then pumps until idle so
    // any timer due by then fires. now keeps the last time, so each advance is only the
    // difference, for example 1000 then 1999 for the step to 2999.
    const auto at = [&](int ms_from_start, int& now) {
        clock.advance(milliseconds(ms_from_start - now));
        now = ms_from_start;
        DUI::MWindow::PumpUntilIdle();
    };
    int now = 0;
    tip.ShowTip();
    EXPECT_TRUE(tip.Shown());
    EXPECT_TRUE(tip.AnimationRunning());
    at(1000, now);
    // The second ShowTip at 1000 restarts the count. The tip must still be shown at 2999 and
    // hidden at 3000, two seconds after this call rather than after the first.
    tip.ShowTip();  // a second change restarts the two seconds
    at(2999, now);
    EXPECT_TRUE(tip.Shown());
    at(3000, now);
    EXPECT_FALSE(tip.Shown());
    // Hidden, nothing wakes the program.
    EXPECT_FALSE(tip.AnimationRunning());
}

// The message must equal GetText(630) and must not contain the word firmware.
TEST_F(DialogWindow, SavingPopupTextIsASavingMessage) {
    SaveWaitDlg tip;
    ASSERT_TRUE(tip.CreatePopup(nullptr));
    auto* text = dynamic_cast<DUI::MText*>(tip.GetControl(SaveWaitDlg::kMessage));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTitle(), GetText(630));
    EXPECT_EQ(text->GetTitle().find(L"firmware"), std::wstring::npos);
}

// For the cabled mouse, ShowSaveTip shows the pop-up and CloseTransientWindows hides it. After
// SetCustomSwitches is given default-constructed switches, ShowSaveTip no longer shows it.
TEST_F(DialogWindow, SaveTipOnlyForModelsThatShowIt) {
    OpenCable();
    window->ShowSaveTip();
    ASSERT_NE(window->SavePopup(), nullptr);
    EXPECT_TRUE(window->SavePopup()->Shown());
    window->CloseTransientWindows();
    EXPECT_FALSE(window->SavePopup()->Shown());

    window->SetCustomSwitches(CustomSwitches{});  // a model without the switch
    window->ShowSaveTip();
    EXPECT_FALSE(window->SavePopup()->Shown());
}

// ---- the DPI pop-up ----

TEST_F(DialogWindow, DpiPopupHidesTwoSecondsAfterTheLastShow) {
    DPIMsgDlg popup;
    ASSERT_TRUE(popup.CreatePopup(nullptr));
    int now = 0;
    // The same absolute-time helper as in the saving test, with now captured by reference instead
    // of passed in.
    const auto at = [&](int ms) {
        clock.advance(milliseconds(ms - now));
        now = ms;
        DUI::MWindow::PumpUntilIdle();
    };
    // Show writes the DPI as text into the kValue control, and the pop-up must hide exactly 2000
    // ms later.
    popup.Show(3200);
    EXPECT_TRUE(popup.Shown());
    auto* value = dynamic_cast<DUI::MText*>(popup.GetControl(DPIMsgDlg::kValue));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetTitle(), L"3200");
    at(1999);
    EXPECT_TRUE(popup.Shown());
    at(2000);
    EXPECT_FALSE(popup.Shown());

    // The pop-up is hidden from 2000, then shown again with 800. At 3000 it is shown with 1600,
    // which restarts the two seconds, so it is still up at 4999 and gone at 5000.
    popup.Show(800);
    at(3000);
    popup.Show(1600);  // restarts the two seconds
    at(4999);
    EXPECT_TRUE(popup.Shown());
    at(5000);
    EXPECT_FALSE(popup.Shown());
}

TEST_F(DialogWindow, DpiPopupSitsInTheWorkAreaCorner) {
    DPIMsgDlg popup;
    ASSERT_TRUE(popup.CreatePopup(nullptr));
    popup.Show(1600);
    DUI::RECT work{};
    // Falls back to the desktop's work area when the monitor's work area cannot be read.
    ASSERT_TRUE(DUI::GetMonitorWorkArea(popup.GetSafeHwnd(), &work) || DUI::GetWorkArea(&work));
    DUI::RECT r{};
    popup.GetWindowRect(&r);
    // The pop-up measures 300 by 130, with its right and bottom edges 2 pixels inside those of the
    // work area.
    EXPECT_EQ(r.right, work.right - 2);
    EXPECT_EQ(r.bottom, work.bottom - 2);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 130);
}

// Each press waits until the stored dpi_index changes, which shows that the worker thread has
// handled the button's report, and only then reads the pop-up's show count. With the model's
// switch the press shows the pop-up once. After SetCustomSwitches clears the switch, a second
// press must leave the count at 1.
TEST_F(DialogWindow, MouseDpiButtonRaisesThePopupOnlyWithTheModelsOption) {
    OpenCable();
    ASSERT_TRUE(window->ShowsDpiTips());
    ASSERT_NE(window->DpiPopup(), nullptr);
    // The worker polls the button's report on its own time: wait until the level is stored.
    const auto press = [&] {
        std::wstring before;
        core->db().GetConfigValue(window->ActiveProfile(), L"dpi_index", before);
        ASSERT_TRUE(bus->PressDpiButton(1));
        ASSERT_TRUE(WaitFor([&] {
            DUI::MWindow::PumpUntilIdle();
            std::wstring now;
            core->db().GetConfigValue(window->ActiveProfile(), L"dpi_index", now);
            return now != before;
        }));
        Settle();
    };
    press();
    EXPECT_EQ(window->DpiPopup()->Shows(), 1);

    window->SetCustomSwitches(CustomSwitches{});
    press();
    EXPECT_EQ(window->DpiPopup()->Shows(), 1);
}

// ---- the profile dialog ----

class ProfileDialog : public DialogWindow {
  protected:
    // Runs the dialog over the profile button until it closes, after `act`.
    void RunDialog(const std::function<void(ProfileDlg&)>& act) {
        // The dialog gets the main window as parent, the store and the active profile. CreateList
        // builds the list in the given rectangle before act runs, so act can drive it. ShowModal
        // then runs until act's queued close or its simulated loss of activation ends the dialog.
        ProfileDlg dialog(window->GetSafeHwnd(), core->db(), window->ActiveProfile());
        ASSERT_TRUE(dialog.CreateList(DUI::CRect(100, 100, 300, 305)));
        ASSERT_NE(dialog.List(), nullptr);
        act(dialog);
        dialog.ShowModal(DUI::SW_SHOW);
    }
};

// A main window subclass that records each WM_PROFILE_NOTIFY as a (wParam, lParam) pair and
// returns 1 without passing it on. Every other message goes to DeviceMainDlg, so the tests can see
// which requests the profile dialog posted.
class NotifyRecorder : public DeviceMainDlg {
  public:
    using DeviceMainDlg::DeviceMainDlg;
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override {
        if (msg == WM_PROFILE_NOTIFY) {
            notes.emplace_back(wParam, lParam);
            return 1;
        }
        return DeviceMainDlg::OnWindowMessage(msg, wParam, lParam);
    }
    std::vector<std::pair<unsigned, long>> notes;
};

// A profile added with a typed name is listed with that name unchanged. The list must hold one row
// per stored profile, and the current row's data must be the active profile's id.
TEST_F(ProfileDialog, ListsGivenNamesInTheLanguageAndSelectsTheCurrentProfile) {
    bus->Plug(1, Link::kCable);
    Start<NotifyRecorder>();
    OpenSelected();
    ProfileInfo typed;
    typed.name = L"Profiles CS";
    const int typed_id = core->db().AddProfile(typed);
    ASSERT_GT(typed_id, 0);
    RunDialog([&](ProfileDlg& dialog) {
        DUI::DListBox* list = dialog.List();
        ProfileList profiles;
        core->db().ListProfiles(profiles);
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(profiles.size()));
        EXPECT_EQ(list->GetCurData(), window->ActiveProfile());
        const int row = list->FindItemData(typed_id);
        EXPECT_EQ(list->GetItemText(row), L"Profiles CS");
        // The posted close is what ends the ShowModal that follows act.
        dialog.PostMessageW(DUI::WM_CLOSE, 0, 0);
    });
}

// Each request arrives as a (wParam, lParam) pair with the profile id in lParam. In these
// expectations wParam 0 is the switch and 2 is the export.
TEST_F(ProfileDialog, RequestsArePostedOnceEachInOrder) {
    bus->Plug(1, Link::kCable);
    Start<NotifyRecorder>();
    OpenSelected();
    auto* recorder = static_cast<NotifyRecorder*>(window.get());
    const int current = window->ActiveProfile();

    // A row click: one switch, even though the dialog loses the activation while closing.
    RunDialog([&](ProfileDlg& dialog) {
        dialog.List()->SetCurData(current);
        // Code 2 from the list is the row click. The OnNcActivate(0) that follows is the loss of
        // activation while closing, and it must not post a second switch.
        dialog.OnMessage(ProfileDlg::kList, 2, 0, 0);
        dialog.OnNcActivate(0);
    });
    // Pumping delivers the requests that the dialog posted to the main window, so the recorder
    // holds them before the check.
    DUI::MWindow::PumpUntilIdle();
    EXPECT_EQ(recorder->notes, (std::vector<std::pair<unsigned, long>>{{0, current}}));

    // A rename, then export: the switch first, then the export, once.
    recorder->notes.clear();
    RunDialog([&](ProfileDlg& dialog) {
        DUI::DListBox* list = dialog.List();
        const int row = list->GetCurSel();
        list->ModifyItemString(row, L"Work");
        // Code 29 from the list, with the row in wParam, commits the row's edited text; afterwards
        // the store must hold "Work". The export must then come after the switch, and each only
        // once.
        dialog.OnMessage(ProfileDlg::kList, 29, row, 0);
        dialog.OnMessage(ProfileDlg::kExportButton, 2, 0, 0);
        dialog.OnNcActivate(0);
    });
    DUI::MWindow::PumpUntilIdle();
    EXPECT_EQ(recorder->notes,
              (std::vector<std::pair<unsigned, long>>{{0, current}, {2, current}}));
    std::wstring name;
    ASSERT_TRUE(core->db().GetProfileName(current, name));
    EXPECT_EQ(name, L"Work");

    // Clicking elsewhere after a rename: the renamed profile is chosen, once.
    recorder->notes.clear();
    // The rename is followed by two losses of activation, yet only one switch to the renamed
    // profile may be posted.
    RunDialog([&](ProfileDlg& dialog) {
        DUI::DListBox* list = dialog.List();
        list->ModifyItemString(list->GetCurSel(), L"Play");
        dialog.OnMessage(ProfileDlg::kList, 29, list->GetCurSel(), 0);
        dialog.OnNcActivate(0);
        dialog.OnNcActivate(0);
    });
    DUI::MWindow::PumpUntilIdle();
    EXPECT_EQ(recorder->notes, (std::vector<std::pair<unsigned, long>>{{0, current}}));
}

// Committing an empty name puts the row back to the stored name as ShownProfileName displays it,
// with GetText(61) as the word. The store keeps its old name and no request is posted.
TEST_F(ProfileDialog, AnEmptyNamePutsTheStoredNameBack) {
    bus->Plug(1, Link::kCable);
    Start<NotifyRecorder>();
    OpenSelected();
    auto* recorder = static_cast<NotifyRecorder*>(window.get());
    const int current = window->ActiveProfile();
    std::wstring before;
    ASSERT_TRUE(core->db().GetProfileName(current, before));
    RunDialog([&](ProfileDlg& dialog) {
        DUI::DListBox* list = dialog.List();
        const int row = list->GetCurSel();
        list->ModifyItemString(row, L"");
        dialog.OnMessage(ProfileDlg::kList, 29, row, 0);
        EXPECT_EQ(list->GetItemText(row), ShownProfileName(before, GetText(61)));
        dialog.OnNcActivate(0);
    });
    DUI::MWindow::PumpUntilIdle();
    std::wstring after;
    ASSERT_TRUE(core->db().GetProfileName(current, after));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(recorder->notes.empty());  // nothing renamed, nothing to switch to
}

// With no mouse plugged in, the profile button only raises one notice box: text 57, title 576 and
// one button. Click returns 1.
TEST_F(DialogWindow, ProfileButtonWithoutAnOnlineMouseOnlyInforms) {
    Start();
    EXPECT_EQ(Click(kProfileButton), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText(57));
    EXPECT_EQ(boxes[0].title, GetText(576));
    EXPECT_EQ(boxes[0].style, CUIMessageBox::kOneButton);
}

// ---- import and export through the file chooser ----

std::string ReadAll(const std::filesystem::path& file) {
    // Reads the file as raw bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// chosen_path is the path the fixture's file chooser answers with, and file_requests records what
// the chooser was asked for.
TEST_F(DialogWindow, ExportWritesWhatExportProfileWritesAndImportReachesTheMouse) {
    OpenCable();
    const int profile = window->ActiveProfile();
    chosen_path = (dir.path() / "chosen.xml").wstring();
    // An export request must ask for a save with pattern *.xml and a suggested name ending in
    // .xml. The main window must be enabled again afterwards, and the file must hold the same
    // bytes that ExportProfile writes under the profile's shown name.
    Send(WM_PROFILE_NOTIFY, kProfileExport, profile);
    Settle();
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_TRUE(file_requests[0].save);
    EXPECT_EQ(file_requests[0].pattern, L"*.xml");
    EXPECT_EQ(file_requests[0].suggested_name.substr(file_requests[0].suggested_name.size() - 4),
              L".xml");
    EXPECT_TRUE(window->IsWindowEnabled());
    const std::filesystem::path reference = dir.path() / "reference.xml";
    std::wstring stored;
    ASSERT_TRUE(core->db().GetProfileName(profile, stored));
    ASSERT_TRUE(
        ExportProfile(core->db(), reference, profile, ShownProfileName(stored, GetText(61)), true));
    EXPECT_EQ(ReadAll(chosen_path), ReadAll(reference));

    // The file with another report rate, imported back: in the store and in the mouse.
    ASSERT_TRUE(core->db().SetConfigValue(profile, L"report_rate", L"4"));
    ASSERT_TRUE(ExportProfile(core->db(), dir.path() / "rate.xml", profile, L"Rate", true));
    ASSERT_TRUE(core->db().SetConfigValue(profile, L"report_rate", L"1"));
    chosen_path = (dir.path() / "rate.xml").wstring();
    Send(WM_PROFILE_NOTIFY, kProfileImport, profile);
    Settle();
    EXPECT_EQ(ConfigText(profile, L"report_rate"), L"4");
    sim::OnboardMemory m;
    // The import must also reach the simulated mouse's memory, not just the store.
    ASSERT_TRUE(bus->GetMemory(1, m));
    EXPECT_EQ(m.report_rate, 4);

    // A file that is not a profile changes nothing and says so.
    std::ofstream(dir.path() / "junk.xml") << "not xml";
    // A file that is not XML leaves the rate at 4, and the last box shows GetText(724).
    chosen_path = (dir.path() / "junk.xml").wstring();
    Send(WM_PROFILE_NOTIFY, kProfileImport, profile);
    Settle();
    EXPECT_EQ(ConfigText(profile, L"report_rate"), L"4");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, GetText(724));
}

// ---- names and versions ----

TEST(ProfileNames, GivenNamesTakeTheLanguagesWordTypedNamesStay) {
    // Per the cases, a stored name made of "Profile", or of the given word, optionally followed by
    // spaces and a number, is shown as the given word, one space and the number. So "Profile  12"
    // becomes the word plus " 12", and bare "Profile" becomes the word alone. A name with anything
    // else in it, such as "Profile X" or "My Profile 1", is shown as stored, and an empty name
    // stays empty.
    const struct {
        const wchar_t* stored;
        const wchar_t* shown;
    } cases[] = {
        {L"Profile 3", L"配置 3"},
        {L"Profile3", L"配置 3"},
        {L"配置2", L"配置 2"},
        {L"Profile", L"配置"},
        {L"Profile  12", L"配置 12"},
        {L"Profiles CS", L"Profiles CS"},
        {L"Profile X", L"Profile X"},
        {L"My Profile 1", L"My Profile 1"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        // The stored name is converted to UTF-8 so a failing case prints readably.
        EXPECT_EQ(ShownProfileName(c.stored, L"配置"), c.shown) << DUI::WideToUtf8(c.stored);
    }
}

// The high byte is the major number, and the two hex digits of the low byte follow the dot: 0x0125
// gives v1.25, 0x0105 gives v1.05 and 0x25 gives v0.25. A version of 0 gives an empty line, not
// "v0.00".
TEST(AboutVersion, ReleaseNumbersReadAsTwoDigitMinorVersions) {
    EXPECT_EQ(FirmwareVersionLine(L"Device version", 0x0125), L"Device version: v1.25");
    EXPECT_EQ(FirmwareVersionLine(L"Device version", 0x25), L"Device version: v0.25");
    EXPECT_EQ(FirmwareVersionLine(L"Device version", 0x0105), L"Device version: v1.05");
    EXPECT_EQ(FirmwareVersionLine(L"Device version", 0), L"");
}

TEST_F(DialogWindow, AboutShowsTheVersionOfTheOnlineMouseOnly) {
    {
        // In its own scope, so this window is destroyed before the second one is made. A version
        // of 0 must leave the version line empty.
        AboutDlg about(0);
        ASSERT_TRUE(about.CreateAbout(nullptr));
        auto* line = dynamic_cast<DUI::MText*>(about.GetControl(AboutDlg::kVersion));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetTitle(), L"");
    }
    AboutDlg about(0x0105);
    ASSERT_TRUE(about.CreateAbout(nullptr));
    auto* line = dynamic_cast<DUI::MText*>(about.GetControl(AboutDlg::kVersion));
    ASSERT_NE(line, nullptr);
    // For 0x0105 the line is GetText(16) followed by ": v1.05".
    EXPECT_EQ(line->GetTitle(), GetText(16) + L": v1.05");
}

}  // namespace
}  // namespace pellora::testing
