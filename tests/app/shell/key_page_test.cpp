// The key assignment page on the simulated mouse: every kind of function lands in the store and
// in the mouse's button table; the primary button, key capture and restoring ask or refuse as
// they should.

#include "main_window_fixture.h"

#include "onboard_memory.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/save_wait_dlg.h"
#include "pages/keys/key_page.h"
#include "pages/standard_pages.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/widgets/mouse_widgets.h"

namespace pellora::testing {
namespace {

using namespace mainwnd;
using Entry = std::array<uint8_t, 3>;

// Drives the key assignment page of a cable-plugged simulated mouse through the main window's
// message entry and checks each change in three places: the store for the active profile, the
// page's key list and the three-byte entry in the mouse's button table. The fixture's message-box
// hook records every question and answers it with box_answer, so the tests can check which
// questions were asked and what a cancel prevents. Parameterised suites cover each function kind
// and each refused input, and single tests cover macros, the primary button, restoring and
// switching profiles. Key values index the button table three bytes apiece, so the right button's
// entry is bytes 3 to 5.
constexpr int kRightButton = 1;
constexpr int kLeftButton = 0;

// Each test starts with model 1 plugged by cable, the window shown and the device opened, so the
// key page is live before the test body runs.
class KeyPageTest : public MainWindowTest {
  public:
    void SetUp() override {
        bus->Plug(1, Link::kCable);
        Start();
        OpenSelected();
        // The page is found by its page id and cast, and a null result stops the test before any
        // helper dereferences it.
        page = dynamic_cast<KeyPage*>(window->Pages().Find(kPageKeys));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Shown(KeyPage::kContainer));
    }

    // Reaches the page the way a control notification would, through the window's OnMessage, with
    // the click code by default.
    long Notify(unsigned id, unsigned code = kClicked, unsigned wParam = 0) {
        return window->OnMessage(id, code, wParam, 0);
    }
    // A linear scan of the key list by key value that returns -1 when no row carries that value.
    int IndexOf(int key_value) {
        for (int i = 0; i < page->KeyList()->GetItemCount(); ++i) {
            if (page->KeyList()->GetItemKeyValue(i) == key_value)
                return i;
        }
        return -1;
    }
    // Selects the row and then notifies with its index, because the page acts on the notification
    // and not on the selection alone. An ASSERT failing here ends only this helper, and googletest
    // still records the failure.
    void ChooseKey(int key_value) {
        const int index = IndexOf(key_value);
        ASSERT_GE(index, 0);
        page->KeyList()->SetSelectItem(index);
        Notify(KeyPage::kKeyList, kClicked, index);
    }
    // Picks the entry with `value` in an editor list and lets the page hear of it.
    void ChooseEntry(unsigned combo_id, int value) {
        // Editor controls are fetched by id from the page and cast to their concrete type, so a
        // wrong id fails the assertion instead of crashing.
        auto* combo = dynamic_cast<DUI::MComboBox*>(page->EditorControl(combo_id));
        ASSERT_NE(combo, nullptr);
        // Rows are looked up by their data value, not by position, so a reordered list still picks
        // the same function.
        const int row = combo->FindData(value);
        ASSERT_GE(row, 0) << combo_id << " " << value;
        combo->SetCurSel(row);
        Notify(combo_id, kClicked, row);
    }
    void Type(unsigned edit_id, const wchar_t* text) {
        auto* edit = dynamic_cast<DUI::MEdit*>(page->EditorControl(edit_id));
        ASSERT_NE(edit, nullptr);
        // The text is set directly on the edit and the page is then notified under the edit's id.
        edit->SetEditText(text);
        Notify(edit_id, 29);
    }
    void Toggle(unsigned id) {
        auto* b = dynamic_cast<DUI::MButton3*>(page->EditorControl(id));
        ASSERT_NE(b, nullptr);
        // Sends no notification, so the check only counts where the page reads it later, as the
        // custom-key case does at its confirm.
        b->SetCheck(1);
    }
    // Starts capture in the custom key field and presses a key on the keyboard.
    void PressKeyInField(DUI::UINT virtual_key) {
        // Capture has to be active before the key is injected, or the key press would not reach
        // the field.
        Notify(KeyPage::kCaptureField, 30);
        ASSERT_TRUE(page->Capturing());
        DUI::InjectKey(window->GetSafeHwnd(), DUI::WM_KEYDOWN, virtual_key);
        DUI::InjectKey(window->GetSafeHwnd(), DUI::WM_KEYUP, virtual_key);
        // The injected messages are queued, and pumping delivers them to the page before the
        // helper returns.
        DUI::MWindow::PumpUntilIdle();
    }
    Entry InMouse(int key_value) {
        sim::OnboardMemory m;
        // Reads a snapshot of the whole onboard memory of mouse type 1 from the simulated bus.
        EXPECT_TRUE(bus->GetMemory(1, m));
        // Key value 1 gives an offset of 3, so the right button's entry is buttons[3], buttons[4]
        // and buttons[5].
        const auto at = m.buttons.begin() + 3 * key_value;
        return {at[0], at[1], at[2]};
    }
    KeyRecord Stored(int key_value) {
        KeyRecord r;
        // If the store has no record for this key, the default-constructed record comes back, and
        // a macro_type of 0 is what the refusal tests rely on.
        core->db().GetKey(window->ActiveProfile(), key_value, r);
        return r;
    }
    std::wstring Shown(int key_value) {
        // Uses IndexOf, so an unknown key value is passed on as index -1.
        return page->KeyList()->GetItemKeyDesc(IndexOf(key_value));
    }
    using MainWindowTest::Settle;
    using MainWindowTest::Shown;

    KeyPage* page = nullptr;
};

// ---- each kind of function on the right button ----

struct FunctionCase {
    const char* name;
    std::function<void(KeyPageTest&)> act;
    int type;
    int value;
    int value2;
    const wchar_t* description;  // empty: not checked
    // The three bytes the right button's table entry must hold afterwards.
    Entry in_mouse;
};

// Every FunctionCase runs on the right button, which asks no question, so only the store, list and
// mouse results differ between cases.
class KeyFunction : public KeyPageTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(KeyFunction, LandsInTheStoreTheListAndTheMouse) {
    const FunctionCase& c = GetParam();
    ChooseKey(kRightButton);
    // Performs the case's UI steps; Settle then waits until the worker has written to the mouse
    // and the window has run what it posted.
    c.act(*this);
    Settle();
    const KeyRecord r = Stored(kRightButton);
    EXPECT_EQ(r.macro_type, c.type);
    EXPECT_EQ(r.macro_value, c.value);
    EXPECT_EQ(r.macro_value2, c.value2);
    if (*c.description != L'\0') {
        EXPECT_EQ(r.macro_desc, c.description);
    }
    // The list must show the stored description even when the case leaves it unchecked, as the
    // rapid-fire case does.
    EXPECT_EQ(Shown(kRightButton), r.macro_desc);
    EXPECT_EQ(InMouse(kRightButton), c.in_mouse);
    EXPECT_TRUE(boxes.empty());  // no question for a button other than the primary one
}

// The lambdas pick a function by combo id and entry value. The rapid-fire case types "010", which
// is stored as 10, and its two values appear as the last two bytes of the entry. In the custom-key
// case the stored value and value2 appear in the mouse entry in swapped order.
INSTANTIATE_TEST_SUITE_P(
    KeyPage, KeyFunction,
    ::testing::Values(FunctionCase{"MiddleButton",
                                   [](KeyPageTest& f) { f.ChooseEntry(73, 2); },
                                   1,
                                   2,
                                   0,
                                   L"Middle button",
                                   {0x20, 0x04, 0x00}},
                      FunctionCase{"VolumeUp",
                                   [](KeyPageTest& f) { f.ChooseEntry(75, 6); },
                                   3,
                                   6,
                                   0,
                                   L"Volume up",
                                   {0x90, 0xE9, 0x00}},
                      FunctionCase{"Calculator",
                                   [](KeyPageTest& f) { f.ChooseEntry(79, 3); },
                                   8,
                                   3,
                                   0,
                                   L"Calculator",
                                   {0x90, 0x92, 0x01}},
                      FunctionCase{"DpiDown",
                                   [](KeyPageTest& f) { f.ChooseEntry(81, 2); },
                                   5,
                                   2,
                                   0,
                                   L"DPI -",
                                   {0x50, 0x03, 0x00}},
                      FunctionCase{"ReportRateSwitch",
                                   [](KeyPageTest& f) { f.ChooseEntry(83, 1); },
                                   6,
                                   1,
                                   0,
                                   L"Report rate switch",
                                   {0x60, 0x04, 0x00}},
                      FunctionCase{"Disable",
                                   [](KeyPageTest& f) { f.Notify(89); },
                                   9,
                                   1,
                                   0,
                                   L"Disable",
                                   {0x20, 0x00, 0x00}},
                      FunctionCase{"RapidFire",
                                   [](KeyPageTest& f) {
                                       f.Notify(87);
                                       f.Type(KeyPage::kFireFirst, L"010");
                                       f.Type(KeyPage::kFireSecond, L"3");
                                       f.Notify(KeyPage::kFireConfirm);
                                   },
                                   7,
                                   10,
                                   3,
                                   L"",
                                   {0x40, 10, 3}},
                      FunctionCase{"CustomKeyWithShiftAndAlt",
                                   [](KeyPageTest& f) {
                                       f.Notify(85);
                                       f.PressKeyInField(0xA0);  // left Shift alone is not the key
                                       f.PressKeyInField('A');
                                       f.Toggle(KeyPage::kShiftToggle);
                                       f.Toggle(KeyPage::kAltToggle);
                                       f.Notify(KeyPage::kCustomConfirm);
                                   },
                                   2,
                                   0x04,
                                   0x06,
                                   L"Shift+ Alt + A",
                                   {0x80, 0x06, 0x04}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(KeyPageTest, AMacroIsBoundWithItsPlayMode) {
    MacroRecord macro;
    macro.name = L"Burst";
    macro.play_times = 2;
    // A positive id shows that the macro record was stored; that id is then both the selector's
    // entry value and the stored macro_value.
    const int id = core->db().AddMacroRecord(macro);
    ASSERT_GT(id, 0);
    MacroStep down{0, id, kMacroStepKeyDown, 0, 'B', 1, L"B"};
    MacroStep up{0, id, kMacroStepKeyUp, 1, 'B', 1, L"B"};
    core->db().AddMacroSteps({down, up});
    // The selector is refilled so that it holds the record added after the page was built.
    page->FillMacroSelector();
    ChooseKey(kRightButton);
    ChooseEntry(KeyPage::kMacroSelector, id);
    Settle();
    EXPECT_EQ(Stored(kRightButton).macro_type, 4);
    EXPECT_EQ(Stored(kRightButton).macro_value, id);
    EXPECT_EQ(Shown(kRightButton), L"Burst");
    // The entry's last byte, 2, matches the macro's play_times.
    EXPECT_EQ(InMouse(kRightButton), (Entry{0xA0, 0x01 | 0x20, 0x02}));
    sim::OnboardMemory m;
    ASSERT_TRUE(bus->GetMemory(1, m));
    // Besides the button entry, the macro itself lands in the mouse's macro area under key value
    // 1.
    EXPECT_EQ(m.macros.count(kRightButton), 1u);
}

// ---- changes that cannot be made store nothing and say why ----

struct RefusedCase {
    const char* name;
    std::function<void(KeyPageTest&)> act;
    int notice_text;
};

// Each case tries an invalid edit on the right button and expects nothing to change.
class RefusedChange : public KeyPageTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedChange, StoresNothingAndTellsTheUser) {
    const RefusedCase& c = GetParam();
    ChooseKey(kRightButton);
    // The button entry and the count of reports received are taken before the action, so the test
    // proves that no report was sent at all.
    const Entry before = InMouse(kRightButton);
    const std::size_t reports = bus->ReceivedReports(1).size();
    c.act(*this);
    Settle();
    EXPECT_EQ(Stored(kRightButton).macro_type, 0);
    EXPECT_EQ(InMouse(kRightButton), before);
    EXPECT_EQ(bus->ReceivedReports(1).size(), reports);
    // Exactly one box: a one-button notice with the case's text id, and the save popup is either
    // absent or hidden.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText(c.notice_text));
    EXPECT_EQ(boxes[0].style, CUIMessageBox::kOneButton);
    EXPECT_TRUE(window->SavePopup() == nullptr || !window->SavePopup()->Shown());
}

// These cases are a confirm with nothing captured, a first fire value of 0, a second fire value of
// 300, and the macro selector used while no macro exists.
INSTANTIATE_TEST_SUITE_P(
    KeyPage, RefusedChange,
    ::testing::Values(RefusedCase{"NoKeyCaptured",
                                  [](KeyPageTest& f) {
                                      f.Notify(85);
                                      f.Notify(KeyPage::kCustomConfirm);
                                  },
                                  731},
                      RefusedCase{"FireValueZero",
                                  [](KeyPageTest& f) {
                                      f.Notify(87);
                                      f.Type(KeyPage::kFireFirst, L"0");
                                      f.Type(KeyPage::kFireSecond, L"5");
                                      f.Notify(KeyPage::kFireConfirm);
                                  },
                                  732},
                      RefusedCase{"FireValueTooLarge",
                                  [](KeyPageTest& f) {
                                      f.Notify(87);
                                      f.Type(KeyPage::kFireFirst, L"5");
                                      f.Type(KeyPage::kFireSecond, L"300");
                                      f.Notify(KeyPage::kFireConfirm);
                                  },
                                  732},
                      RefusedCase{"NoMacroToChoose",
                                  [](KeyPageTest& f) { f.Notify(KeyPage::kMacroSelector); }, 733}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- the primary button ----

TEST_F(KeyPageTest, ThePrimaryButtonAsksFirstAndALockOnlyInforms) {
    ChooseKey(kLeftButton);
    const Entry factory = InMouse(kLeftButton);

    // First round: the two-button question for the primary button is cancelled, so neither the
    // store nor the mouse changes.
    box_answer = CUIMessageBox::kCancelled;
    ChooseEntry(73, 3);
    Settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText(176));
    EXPECT_EQ(boxes[0].style, CUIMessageBox::kTwoButtons);
    EXPECT_EQ(Stored(kLeftButton).macro_type, 0);
    EXPECT_EQ(InMouse(kLeftButton), factory);

    // With the lock set, even a confirming answer meets only the one-button notice, and nothing is
    // stored.
    page->SetPrimaryLock(true);
    box_answer = CUIMessageBox::kConfirmed;
    ChooseEntry(73, 3);
    Settle();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, GetText(175));
    EXPECT_EQ(boxes[1].style, CUIMessageBox::kOneButton);
    EXPECT_EQ(Stored(kLeftButton).macro_type, 0);

    // Unlocked and confirmed, the change goes through; the third question is not counted here.
    page->SetPrimaryLock(false);
    ChooseEntry(73, 3);
    Settle();
    EXPECT_EQ(Stored(kLeftButton).macro_value, 3);
    // Choosing value 3 writes the same three bytes that factory_right holds in the restore test.
    EXPECT_EQ(InMouse(kLeftButton), (Entry{0x20, 0x02, 0x00}));
}

// ---- restoring ----

TEST_F(KeyPageTest, RestoringOneButtonOrAllAsksAndACancelChangesNothing) {
    ChooseKey(kRightButton);
    // Two buttons are given functions so the test can show that restoring one leaves the other
    // alone.
    ChooseEntry(73, 2);
    ChooseKey(2);
    ChooseEntry(75, 6);
    Settle();
    const Entry factory_right{0x20, 0x02, 0x00};

    // Both restore actions ask, and cancelling both leaves the middle-button function in the store
    // and in the mouse.
    box_answer = CUIMessageBox::kCancelled;
    ChooseKey(kRightButton);
    Notify(KeyPage::kRestoreKey);
    Notify(KeyPage::kRestoreAll);
    Settle();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Stored(kRightButton).macro_value, 2);
    EXPECT_EQ(InMouse(kRightButton), (Entry{0x20, 0x04, 0x00}));

    box_answer = CUIMessageBox::kConfirmed;
    Notify(KeyPage::kRestoreKey);
    Settle();
    EXPECT_EQ(InMouse(kRightButton), factory_right);
    // After a restore, the list shows text 107 for the right button.
    EXPECT_EQ(Shown(kRightButton), GetText(107));
    EXPECT_EQ(InMouse(2), (Entry{0x90, 0xE9, 0x00}));  // the other button keeps its function

    Notify(KeyPage::kRestoreAll);
    Settle();
    // Restoring all deletes every key record for the active profile, rather than writing defaults
    // into the store.
    KeyList keys;
    core->db().ListKeys(window->ActiveProfile(), keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(InMouse(2), (Entry{0x20, 0x04, 0x00}));
    EXPECT_EQ(Shown(2), GetText(108));
    // After restoring all, the list selection is back on the first row.
    EXPECT_EQ(page->KeyList()->GetSelectItem(), 0);
}

// ---- choosing a button ----

TEST_F(KeyPageTest, AClickOnThePictureOpensTheEditorAsTheListDoes) {
    // The editor stays hidden until a key has been chosen.
    ASSERT_FALSE(Shown(KeyPage::kEditorContainer));
    const int index = IndexOf(2);
    // The picture and the list share row indexes, so the same index selects the same button in
    // both.
    page->Picture()->SetSelectItem(index);
    Notify(KeyPage::kMousePicture, kClicked, index);
    EXPECT_TRUE(Shown(KeyPage::kEditorContainer));
    EXPECT_EQ(page->KeyList()->GetSelectItem(), index);
    auto* title = dynamic_cast<DUI::MControlFont*>(page->EditorControl(KeyPage::kEditorTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTitle(), page->KeyList()->GetItemKeyName(index));
}

TEST_F(KeyPageTest, ASwitchedProfileShowsItsOwnAssignments) {
    ChooseKey(kRightButton);
    ChooseEntry(73, 2);
    Settle();
    ProfileInfo other;
    other.name = L"Other";
    // The new profile has no key records, so the right button falls back to text 107, and its
    // factory entry is written to the mouse again.
    const int id = core->db().AddProfile(other);
    ASSERT_GT(id, 0);
    // The switch goes through the same notification the profile menu sends.
    Send(WM_PROFILE_NOTIFY, kProfileChosen, id);
    Settle();
    EXPECT_EQ(Shown(kRightButton), GetText(107));
    EXPECT_EQ(InMouse(kRightButton), (Entry{0x20, 0x02, 0x00}));
}

}  // namespace
}  // namespace pellora::testing
