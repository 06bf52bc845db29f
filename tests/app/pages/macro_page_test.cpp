// The macro page on the simulated mouse: the library, the settings and their clamps, recording
// through injected raw input on the manual clock, the step list's editing, and the macro that
// lands in the mouse's memory.

#include "pages/macro/macro_page.h"

#include "device/commands/button_table.h"
#include "page_fixture.h"
#include "pages/keys/key_page.h"
#include "pages/macro/macro_steps.h"
#include "pages/macro/record_edit_dlg.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/controls/static_controls.h"
#include "tessel/platform/raw_input.h"
#include "tessel/widgets/macro_widgets.h"
#include "tessel/widgets/mouse_widgets.h"

namespace pellora::testing {
namespace {

using MP = MacroPage;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Notification code the page's controls send for a click, as passed to Notify.
constexpr unsigned kClick = 2;
// Codes for an edit field opening and closing; closing is when the page applies typed values.
constexpr unsigned kEditOpened = 30;
constexpr unsigned kEditClosed = 29;
// HID keyboard usage codes for A, B and left Shift, as the raw input source reports keys.
constexpr unsigned kUsageA = 0x04;
constexpr unsigned kUsageB = 0x05;
constexpr unsigned kUsageLeftShift = 0xE1;
// Virtual-key codes the recorder stores for the same keys.
constexpr int kVkA = 'A';
constexpr int kVkB = 'B';
// Button numbers: rows on the key page, and indices into the mouse's button table and macro slots.
constexpr int kRightButton = 1;
constexpr int kMiddleButton = 2;

// ---- the pure parts ----

TEST(MacroSteps, DisplayNamesFollowTheLanguage) {
    // Stored names, in English or in the stored Chinese form, are shown with the words passed in.
    // "Custom" is replaced only as the leading word, so "My Custom macro" stays as it is, and a
    // lone "Copy" becomes the copy word after a space.
    const struct {
        const wchar_t* stored;
        const wchar_t* shown;
    } cases[] = {
        {L"Custom 3", L"自定义 3"},
        {L"\u81EA\u5B9A\u4E49 4", L"自定义 4"},
        {L"Custom 3 Copy", L"自定义 3 副本"},
        {L"Burst \u590D\u5236", L"Burst 副本"},
        {L"My Custom macro", L"My Custom macro"},
        {L"Copy", L" 副本"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MacroDisplayName(c.stored, L"自定义", L"副本"), c.shown)
            << DUI::WideToUtf8(c.stored);
    }
}

TEST(MacroSteps, ClampsAndFieldNumbers) {
    // Typed delays clamp to 1..10000. Play counts are raised to at least 1 and capped at 999, or
    // at 255 for device type 201, so 300 stays 300 on type 2.
    EXPECT_EQ(ClampTypedDelay(0), 1);
    EXPECT_EQ(ClampTypedDelay(20000), 10000);
    EXPECT_EQ(ClampPlayTimes(300, 201), 255);
    EXPECT_EQ(ClampPlayTimes(300, 2), 300);
    EXPECT_EQ(ClampPlayTimes(5000, 2), 999);
    EXPECT_EQ(ClampPlayTimes(0, 2), 1);
    EXPECT_EQ(FieldNumber(L"12x"), 12);
    EXPECT_EQ(FieldNumber(L""), 0);
    // An overflowing field saturates at INT_MAX; empty text reads as 0.
    EXPECT_EQ(FieldNumber(L"99999999999999"), INT_MAX);
    EXPECT_EQ(StepText(kMacroStepKeyDown, L"A"), L"\u2193  A");
    EXPECT_EQ(StepText(kMacroStepButtonUp, L"LB"), L"\u2191  LB");
    EXPECT_EQ(DelayText(31000), L"31000 ms");
    // Steps stored without a text (by the command-line tool) are named from kind and value.
    EXPECT_EQ(StepDescription(kMacroStepKeyUp, 0xA0), L"\u2191  Shift");
    // 0xA0 is the Windows left-Shift virtual key, shown as "Shift"; delay values read as
    // milliseconds.
    EXPECT_EQ(StepDescription(kMacroStepButtonDown, kButtonBack), L"\u2193  Backward");
    EXPECT_EQ(StepDescription(kMacroStepDelay, 30), L"30 ms");
}

TEST(MacroSteps, PairTimestampsTiesEachReleaseToItsPress) {
    // As another tool stores them: every step numbered apart, one number used twice.
    std::vector<MacroStep> steps = {
        {0, 1, kMacroStepKeyDown, 0, kVkA, 0, L""}, {0, 1, kMacroStepDelay, 1, 10, 1, L""},
        {0, 1, kMacroStepKeyDown, 2, kVkB, 1, L""}, {0, 1, kMacroStepKeyUp, 3, kVkB, 3, L""},
        {0, 1, kMacroStepKeyUp, 4, kVkA, 4, L""},   {0, 1, kMacroStepKeyUp, 5, kVkA, 5, L""},
    };
    PairTimestamps(steps);
    EXPECT_EQ(steps[4].timestamp, steps[0].timestamp);  // A's release ends A's press
    EXPECT_EQ(steps[3].timestamp, steps[2].timestamp);
    // The four remaining steps end up with distinct numbers, none of them 0, so A's press was
    // renumbered as well.
    std::set<int> others = {steps[0].timestamp, steps[1].timestamp, steps[2].timestamp,
                            steps[5].timestamp};
    EXPECT_EQ(others.size(), 4u) << "unpaired steps keep numbers of their own";
    EXPECT_EQ(others.count(0), 0u);
}

// ---- the page ----

class MacroPageTest : public PageTest {
  protected:
    // Every test starts on the macro page of an opened device and also holds the key page, which
    // binds macros to buttons.
    void SetUp() override {
        OpenDevice();
        ASSERT_TRUE(ShowView(kPageMacro));
        page = PageNamed<MacroPage>(kPageMacro);
        ASSERT_NE(page, nullptr);
        keys = PageNamed<KeyPage>(kPageKeys);
        ASSERT_NE(keys, nullptr);
    }

    int NewMacro() {
        // A click on New adds a macro and selects it; the selected macro's number is returned.
        Notify(MP::kNewMacro, kClick);
        return page->SelectedMacro();
    }
    DUI::CRecordList& Steps() { return *page->Steps(); }
    // Copies the stored steps, in stored order, so tests can compare them after the list is freed.
    std::vector<MacroStep> Stored(int macro) {
        MacroStepList list;
        Db().ListMacroSteps(macro, list);
        std::vector<MacroStep> out;
        for (const auto& s : list) {
            out.push_back(*s);
        }
        return out;
    }
    MacroRecord Record(int macro) {
        MacroRecord r;
        EXPECT_TRUE(Db().GetMacro(macro, r));
        return r;
    }
    void Choose(unsigned radio) {
        // Checks the radio, clears the others in its group, then sends the click the page reacts
        // to.
        auto* r = dynamic_cast<DUI::CRadioButton*>(page->Control(radio));
        ASSERT_NE(r, nullptr);
        r->SetCheck(1);
        r->ResetGroupCheck();
        Notify(radio, kClick);
    }
    void Type(unsigned id, const wchar_t* typed) {
        auto* edit = dynamic_cast<DUI::MEdit*>(page->Control(id));
        ASSERT_NE(edit, nullptr);
        // Sets the text, then sends the close notification; that is when the page reads, clamps
        // and stores the value.
        edit->SetEditText(typed);
        Notify(id, kEditClosed);
    }
    std::wstring FieldText(unsigned id) {
        auto* edit = dynamic_cast<DUI::MEdit*>(page->Control(id));
        return edit != nullptr ? std::wstring(edit->GetEditText()) : L"";
    }

    // Raw input as the capture source reports it; the window reads it at the next pump. The
    // events carry the test's own time line: the shared manual clock also runs on whenever the
    // worker or the paint pacing sleeps on it.
    void Key(unsigned usage, bool down, bool repeat = false) {
        DUI::RAWINPUT input = DUI::RawKeyFromUsage(usage, down, repeat);
        input.time = EventTime();
        DUI::InjectRawInput(input);
    }
    std::uint64_t EventTime() {
        // The first call fixes the event time from the manual clock. After that only Wait moves
        // it, so all events between two waits share one millisecond.
        if (event_ms_ == 0) {
            event_ms_ = static_cast<std::uint64_t>(
                std::chrono::duration_cast<milliseconds>(clock.now().time_since_epoch()).count());
        }
        return event_ms_;
    }
    void Tap(unsigned usage) {
        Key(usage, true);
        Key(usage, false);
    }
    // A mouse button at a point of the window's client area.
    void Button(DUI::USHORT flag, int x, int y) {
        DUI::POINT p{x, y};
        // Raw mouse input carries a screen point, so the client coordinates are converted first.
        DUI::ClientToScreen(window->GetSafeHwnd(), &p);
        DUI::RAWINPUT input = DUI::RawMouseButton(flag, p);
        input.time = EventTime();
        DUI::InjectRawInput(input);
    }
    void ClickOutside(DUI::USHORT down, DUI::USHORT up) {
        // Point (5, 700) of the client area is where these tests click away from the step list and
        // the Record button.
        Button(down, 5, 700);
        Button(up, 5, 700);
    }
    void Wait(milliseconds d) {
        // The event time is fixed before it is advanced. Otherwise a first Wait would add to 0,
        // and later events would carry a time unrelated to the clock.
        EventTime();
        event_ms_ += static_cast<std::uint64_t>(d.count());
        // The clock moves too, so delays measured on it at Stop agree with the event times.
        clock.advance(d);
    }
    // Record / Stop, once the input so far has reached the page.
    void Record() {
        // Injected input is read only when messages are pumped. This pump delivers it before the
        // Record click changes the page's state.
        DUI::MWindow::PumpUntilIdle();
        Notify(MP::kRecord, kClick);
    }

    struct Row {
        std::wstring text;
        int kind;
        int value;
        int timestamp;
    };
    // Snapshot of the step list as shown, independent of the store.
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (const DUI::RecordItem* item : Steps().GetRecordItems()) {
            rows.push_back({item->text, item->kind, item->value, item->timestamp});
        }
        return rows;
    }
    std::vector<int> Kinds() {
        std::vector<int> kinds;
        for (const Row& r : Rows()) {
            kinds.push_back(r.kind);
        }
        return kinds;
    }
    // Binds the macro to a button on the key page, as a user does.
    void Bind(int button, int macro) {
        ASSERT_TRUE(ShowView(kPageKeys));
        // Refilling the selector makes macros created since the key page was built appear in it.
        keys->FillMacroSelector();
        // Finds the key list row whose key value is the button number; -1 fails the assertion
        // below.
        const int index = [&] {
            for (int i = 0; i < keys->KeyList()->GetItemCount(); ++i) {
                if (keys->KeyList()->GetItemKeyValue(i) == button) {
                    return i;
                }
            }
            return -1;
        }();
        ASSERT_GE(index, 0);
        keys->KeyList()->SetSelectItem(index);
        Notify(KeyPage::kKeyList, kClick, index);
        auto* combo = dynamic_cast<DUI::MComboBox*>(keys->EditorControl(KeyPage::kMacroSelector));
        ASSERT_NE(combo, nullptr);
        const int row = combo->FindData(macro);
        ASSERT_GE(row, 0);
        combo->SetCurSel(row);
        // The macro choice reaches the key page through its notification, as a user's choice does;
        // the macro page is then shown again.
        Notify(KeyPage::kMacroSelector, kClick, row);
        ASSERT_TRUE(ShowView(kPageMacro));
    }
    std::array<uint8_t, 3> ButtonEntry(int button) {
        const sim::OnboardMemory m = Memory();
        // The mouse's button table holds three bytes per button, so button 1 starts at byte 3.
        const auto at = static_cast<std::size_t>(3 * button);
        return {m.buttons[at], m.buttons[at + 1], m.buttons[at + 2]};
    }
    // Encodes the stored steps in the form they are sent in, for comparison with the mouse's macro
    // slots.
    std::vector<uint8_t> Encoded(int macro) {
        MacroStepList steps;
        Db().ListMacroSteps(macro, steps);
        std::vector<uint8_t> events;
        EncodeMacroSteps(steps, events);
        return events;
    }

    MacroPage* page = nullptr;
    KeyPage* keys = nullptr;
    // Zero means no event time has been taken yet; see EventTime.
    std::uint64_t event_ms_ = 0;
};

TEST_F(MacroPageTest, NewMacrosAreNamedInTheLanguageAndOfferedToTheButtons) {
    const int first = NewMacro();
    const int second = NewMacro();
    ASSERT_GT(first, 0);
    // Macro numbers grow with each new macro, and the newest one is selected in the library.
    ASSERT_GT(second, first);
    EXPECT_EQ(Record(second).name, L"Custom 2");
    EXPECT_EQ(page->Library()->GetItemCount(), 2);
    EXPECT_EQ(page->Library()->GetCurData(), second);
    auto* selector = keys->MacroSelector();
    ASSERT_NE(selector, nullptr);
    // The key page's selector lists both macros straight away.
    EXPECT_EQ(selector->GetItemCount(), 2);
    EXPECT_GE(selector->FindData(second), 0);

    // In Chinese the stored "Custom 2" reads as the Chinese word, in both lists.
    ChooseLanguage(kLanguageChineseSimplified);
    window->ReloadTexts();
    const std::wstring shown = page->Library()->GetItemText(1);
    // Text 351 is the language's custom word. The library and the key page's selector show the
    // same converted name.
    EXPECT_EQ(shown, GetText(351) + L" 2");
    EXPECT_EQ(std::wstring(selector->GetItemText(selector->FindData(second))), shown);
}

TEST_F(MacroPageTest, RenamingKeepsAValidNameAndRenamesTheButtonsPlayingIt) {
    const int macro = NewMacro();
    // Binding first lets the test check that the key record's macro description follows the
    // rename.
    Bind(kRightButton, macro);
    auto* list = page->Library();
    list->ModifyItemString(0, L"Reload");
    Notify(MP::kMacroList, kEditClosed, 0);
    EXPECT_EQ(Record(macro).name, L"Reload");
    KeyRecord key;
    ASSERT_TRUE(Db().GetKey(Profile(), kRightButton, key));
    EXPECT_EQ(key.macro_desc, L"Reload");

    // Empty names and names holding a tab are refused: the stored name stays, and the list text is
    // put back.
    for (const wchar_t* bad : {L"", L"tab\there"}) {
        list->ModifyItemString(0, bad);
        Notify(MP::kMacroList, kEditClosed, 0);
        EXPECT_EQ(Record(macro).name, L"Reload");
        EXPECT_EQ(std::wstring(list->GetItemText(0)), L"Reload");
    }
}

TEST_F(MacroPageTest, DeletingLoadsTheNewSelectionSoTheNextEditKeepsItsSteps) {
    const int first = NewMacro();
    // A left click inserts three steps.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertLeftClick);
    ASSERT_EQ(Stored(first).size(), 3u);
    const int second = NewMacro();
    ASSERT_NE(second, first);
    // Deleting the selected second macro selects the first and loads its three steps into the
    // list.
    Notify(MP::kDeleteMacro, kClick);
    EXPECT_EQ(page->SelectedMacro(), first);
    EXPECT_EQ(Steps().GetItemCount(), 3);
    // The next edit works on the loaded steps, not on an empty list.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertDelay);
    // Three loaded steps plus one delay make four; if the list had not been loaded, a single step
    // would have been stored.
    EXPECT_EQ(Stored(first).size(), 4u);
}

TEST_F(MacroPageTest, DeletingABoundMacroGivesItsButtonsBackTheirFactoryFunction) {
    const int macro = NewMacro();
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertLeftClick);
    Bind(kRightButton, macro);
    // 0xA0 is the first byte of the right button's entry while a macro is bound to it.
    ASSERT_EQ(ButtonEntry(kRightButton)[0], 0xA0);
    const int tips = Window().save_tips;
    Notify(MP::kDeleteMacro, kClick);
    // Settle lets queued device writes finish before the mouse's memory is read.
    Settle();
    KeyRecord key;
    ASSERT_TRUE(Db().GetKey(Profile(), kRightButton, key));
    EXPECT_NE(key.macro_type, 4);
    // The mouse plays the right button again.
    EXPECT_EQ(ButtonEntry(kRightButton), (std::array<uint8_t, 3>{0x20, 0x02, 0x00}));
    EXPECT_GT(Window().save_tips, tips);
    EXPECT_EQ(keys->MacroSelector()->GetItemCount(), 0);
}

TEST_F(MacroPageTest, SettingsAreClampedAndStored) {
    const int macro = NewMacro();
    // Choosing fixed delays fills in 10 and stores delay type 2.
    Choose(MP::kFixedDelay);
    EXPECT_EQ(FieldText(MP::kDelayTime), L"10");
    EXPECT_EQ(Record(macro).delay_type, 2);
    const struct {
        unsigned field;
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {{MP::kDelayTime, L"0", L"1"},
                 {MP::kDelayTime, L"20000", L"10000"},
                 {MP::kPlayTimes, L"300", L"300"},
                 {MP::kPlayTimes, L"0", L"1"}};
    for (const auto& c : cases) {
        Type(c.field, c.typed);
        EXPECT_EQ(FieldText(c.field), c.shown) << DUI::WideToUtf8(c.typed);
    }
    // Only the last values typed remain stored: 20000 clamped to 10000, and 0 raised to 1.
    EXPECT_EQ(Record(macro).delay_time, 10000);
    EXPECT_EQ(Record(macro).play_times, 1);

    // Models from 201 on count to 255.
    LoadedModel newer;
    newer.device_type = 201;
    // Device type 201 lowers the play-count ceiling from 999 to 255.
    page->ApplyModel(newer);
    Type(MP::kPlayTimes, L"300");
    EXPECT_EQ(FieldText(MP::kPlayTimes), L"255");
    EXPECT_EQ(Record(macro).play_times, 255);

    Choose(MP::kRepeatToggle);
    // Repeat toggling stores play type 2 and disables the play-count field.
    EXPECT_EQ(Record(macro).play_type, 2);
    EXPECT_FALSE(page->Control(MP::kPlayTimes)->IsEnabled());
}

TEST_F(MacroPageTest, RecordingNeedsAMacro) {
    // With no macro selected, Record asks with text 387 and does not start.
    Record();
    EXPECT_FALSE(page->Recording());
    ASSERT_EQ(Window().asked.size(), 1u);
    EXPECT_EQ(Window().asked[0], GetText(387));
}

TEST_F(MacroPageTest, RealDelaysAreCappedAndTheTrailingDelayIsStored) {
    const int macro = NewMacro();
    Record();
    ASSERT_TRUE(page->Recording());
    // Without the system-wide source the page says that only this window is heard.
    EXPECT_TRUE(page->Control(MP::kCaptureNotice)->IsVisible());
    Key(kUsageA, true);
    Key(kUsageA, true, true);  // auto-repeat of the held key
    Key(kUsageA, true);        // a source that does not flag repeats
    // The held key's repeats add no steps, whether flagged or not. The list starts with one press,
    // then the 120 ms hold.
    Wait(milliseconds(120));
    Key(kUsageA, false);
    // 40 s of silence is stored as a 31000 ms delay.
    Wait(seconds(40));
    // Both halves of the tap carry the same event time, so no delay step sits between them.
    Tap(kUsageA);
    Wait(milliseconds(250));
    Record();  // Stop
    EXPECT_FALSE(page->Recording());
    EXPECT_FALSE(page->Control(MP::kCaptureNotice)->IsVisible());

    // The pause after the last event is stored too (the quick tap has no delay inside it).
    const std::vector<MacroStep> steps = Stored(macro);
    ASSERT_EQ(steps.size(), 7u);
    // Kinds 2, 1 and 3 are key press, delay and key release. The last delay is checked separately
    // because it is measured at Stop.
    const int kinds[] = {2, 1, 3, 1, 2, 3, 1};
    const int values[] = {kVkA, 120, kVkA, 31000, kVkA, kVkA};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        if (i < std::size(values)) {
            EXPECT_EQ(steps[i].value, values[i]) << i;
        }
    }
    // Measured on the clock at the Stop click (which the worker's sleeps move on as well).
    EXPECT_GE(steps[6].value, 250);
    EXPECT_LE(steps[6].value, kMaxRecordedDelay);
    EXPECT_EQ(steps[0].desc, L"\u2193  A");
    EXPECT_EQ(steps[3].desc, L"31000 ms");
    // The first A's release takes its press's stamp; the second press starts a pair of its own.
    EXPECT_EQ(steps[2].timestamp, steps[0].timestamp) << "a release shares its press's";
    EXPECT_NE(steps[4].timestamp, steps[0].timestamp);
    EXPECT_EQ(Steps().GetItemCount(), 7);
}

TEST_F(MacroPageTest, CaptureRunsOnlyBetweenRecordAndStop) {
    const int macro = NewMacro();
    // Without delays only key steps are stored, so the captured keys can be listed directly.
    Choose(MP::kNoDelays);
    // This tap comes before Record and the last one after Stop. Only the middle A is kept, as a
    // press and a release.
    Tap(kUsageB);
    Record();
    Tap(kUsageA);
    Record();
    Tap(kUsageB);
    std::vector<int> values;
    for (const MacroStep& s : Stored(macro)) {
        values.push_back(s.value);
    }
    EXPECT_EQ(values, (std::vector<int>{kVkA, kVkA}));
}

TEST_F(MacroPageTest, MouseButtonsAreRecordedExceptOnTheStepListAndTheStopButton) {
    const int macro = NewMacro();
    Choose(MP::kNoDelays);
    Record();
    // The right click lands outside the step list and is recorded.
    ClickOutside(DUI::RI_MOUSE_RIGHT_BUTTON_DOWN, DUI::RI_MOUSE_RIGHT_BUTTON_UP);
    const DUI::CRect list = page->Control(MP::kStepList)->GetRect();
    // The left click on the step list records nothing.
    Button(DUI::RI_MOUSE_LEFT_BUTTON_DOWN, list.left + 5, list.top + 5);
    Button(DUI::RI_MOUSE_LEFT_BUTTON_UP, list.left + 5, list.top + 5);
    Key(kUsageLeftShift, true);
    // The click on Stop: its press and release land on the button.
    const DUI::CRect stop = page->Control(MP::kRecord)->GetRect();
    Button(DUI::RI_MOUSE_LEFT_BUTTON_DOWN, stop.left + 3, stop.top + 3);
    // The press on Stop is pumped inside Record, ahead of the stop click, and is not recorded; its
    // release comes after Stop.
    Record();
    Button(DUI::RI_MOUSE_LEFT_BUTTON_UP, stop.left + 3, stop.top + 3);

    const std::vector<MacroStep> steps = Stored(macro);
    // The four steps are right press, right release, Shift press, and the Shift release added at
    // Stop.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, kMacroStepButtonDown);
    EXPECT_EQ(steps[0].value, kButtonRight);
    EXPECT_EQ(steps[0].desc, L"\u2193  RB");
    EXPECT_EQ(steps[1].kind, kMacroStepButtonUp);
    EXPECT_EQ(steps[2].kind, kMacroStepKeyDown);
    EXPECT_EQ(steps[2].desc, L"\u2193  Shift");
    // Shift was still held at Stop: the macro lets it go again.
    EXPECT_EQ(steps[3].kind, kMacroStepKeyUp);
    EXPECT_EQ(steps[3].timestamp, steps[2].timestamp);
}

TEST_F(MacroPageTest, TheThirtiethEventStopsTheRecordingWithItsMessage) {
    const int macro = NewMacro();
    // Fixed 10 ms delays make each event followed by a delay step.
    Choose(MP::kFixedDelay);
    Record();
    // Twenty taps send forty events, more than the recording takes.
    for (int i = 0; i < 20; ++i) {
        Tap(kUsageA);
    }
    DUI::MWindow::PumpUntilIdle();
    EXPECT_FALSE(page->Recording());
    ASSERT_EQ(Window().asked.size(), 1u);
    EXPECT_EQ(Window().asked[0], GetText(386));
    const std::vector<MacroStep> steps = Stored(macro);
    int events = 0;
    for (const MacroStep& s : steps) {
        events += s.kind != kMacroStepDelay ? 1 : 0;
    }
    // The recording stopped at the thirtieth event and said so with text 386; the remaining taps
    // were ignored.
    EXPECT_EQ(events, 30);
    // Fixed delays between the events, and one after the last.
    EXPECT_EQ(steps.size(), 30u + 30u);
    EXPECT_EQ(steps.back().kind, kMacroStepDelay);
    EXPECT_EQ(steps.back().value, 10);
}

TEST_F(MacroPageTest, OnlyStopActsWhileRecording) {
    const int macro = NewMacro();
    Record();
    Notify(MP::kNewMacro, kClick);
    Notify(MP::kDeleteMacro, kClick);
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertDelay);
    // While recording, New, Delete and Insert are ignored: there is still one macro, still
    // selected, and the recording goes on.
    EXPECT_EQ(page->Library()->GetItemCount(), 1);
    EXPECT_EQ(page->SelectedMacro(), macro);
    EXPECT_TRUE(page->Recording());
    Record();
    EXPECT_FALSE(page->Recording());
}

TEST_F(MacroPageTest, ADeviceChangeStopsTheRecording) {
    const int macro = NewMacro();
    Choose(MP::kNoDelays);
    Record();
    Tap(kUsageA);
    DUI::MWindow::PumpUntilIdle();
    // Stopping from outside saves the tap taken so far as two steps. Keys pressed afterwards are
    // no longer captured.
    window->StopMacroRecorder();  // as the worker calls it, from its thread's point of view
    Settle();
    EXPECT_FALSE(page->Recording());
    EXPECT_EQ(Stored(macro).size(), 2u);
    Tap(kUsageB);
    DUI::MWindow::PumpUntilIdle();
    EXPECT_EQ(Stored(macro).size(), 2u);
}

TEST_F(MacroPageTest, ARecordingIsSavedOnlyIntoTheStoreItBeganIn) {
    NewMacro();
    Choose(MP::kNoDelays);
    Record();
    Tap(kUsageA);
    DUI::MWindow::PumpUntilIdle();
    // Another model's store became current meanwhile; its first macro has the same number.
    ASSERT_TRUE(Db().OpenForDevice(dir.path() / "data", L"other"));
    const int other = Db().AddMacro(L"Other");
    ASSERT_EQ(other, page->SelectedMacro());
    window->StopMacroRecorder();
    Settle();
    EXPECT_FALSE(page->Recording());
    // Nothing recorded lands in the other store's macro.
    EXPECT_TRUE(Stored(other).empty());
}

TEST_F(MacroPageTest, InsertMenuPlacesStepsAfterTheSelectedDelayAndKeepsTheLimits) {
    const int macro = NewMacro();
    // The menu's first entry, left click, chosen as the user does: it reaches the page through
    // the window's message.
    Notify(MP::kInsert, kClick);
    // The insert menu opens as its own window; (20, 18) lies on its first entry.
    const auto menus = DUI::FindWindowsW(nullptr, L"Menu Window");
    ASSERT_EQ(menus.size(), 1u);
    DUI::InjectMouse(menus[0], DUI::WM_MOUSEMOVE, 20, 18);
    DUI::InjectMouse(menus[0], DUI::WM_LBUTTONDOWN, 20, 18, DUI::MK_LBUTTON);
    DUI::InjectMouse(menus[0], DUI::WM_LBUTTONUP, 20, 18);
    Settle();
    // The menu window closes after the choice, and the left click's three steps are stored.
    EXPECT_TRUE(DUI::FindWindowsW(nullptr, L"Menu Window").empty());
    ASSERT_EQ(Stored(macro).size(), 3u);
    EXPECT_EQ(Stored(macro)[0].desc, L"\u2193  LB");
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertRightClick);
    // Both clicks were inserted in the same millisecond: their pairs still differ.
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    // Each press shares its release's stamp, and the two clicks' stamps differ. The delay between
    // a press and its release has a stamp of its own.
    EXPECT_EQ(rows[0].timestamp, rows[2].timestamp);
    EXPECT_EQ(rows[3].timestamp, rows[5].timestamp);
    EXPECT_NE(rows[0].timestamp, rows[3].timestamp);
    EXPECT_NE(rows[1].timestamp, rows[0].timestamp);

    // With the first press selected, the key goes after the delay that follows it.
    Steps().SetCurSel(0);
    // The key asker stands in for the key dialog: it fills the chosen event and returns true, as
    // confirming the dialog does.
    page->SetKeyAsker([](CapturedEvent& chosen) {
        chosen.kind = CapturedEvent::kKeyboard;
        chosen.code = kVkB;
        chosen.name = L"B";
        return true;
    });
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertKey);
    // 4, 1 and 5 are button press, delay and button release. The key's press, delay, release and
    // delay go in after the delay that follows the selected press, inside the first click,
    // bringing the list to ten steps.
    EXPECT_EQ(Kinds(), (std::vector<int>{4, 1, 2, 1, 3, 1, 5, 4, 1, 5}));
    EXPECT_EQ(Stored(macro).size(), 10u);

    // A mouse button chosen in the key dialog is a button step.
    Steps().SetCurSel(-1);
    page->SetKeyAsker([](CapturedEvent& chosen) {
        chosen.kind = CapturedEvent::kMouse;
        chosen.code = kButtonBack;
        chosen.name = L"Backward";
        return true;
    });
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertKey);
    rows = Rows();
    EXPECT_EQ(rows[10].kind, kMacroStepButtonDown);
    EXPECT_EQ(rows[10].value, kButtonBack);
    EXPECT_EQ(rows[12].kind, kMacroStepButtonUp);
}

TEST_F(MacroPageTest, InsertsBeyondWhatTheMouseTakesAreRefused) {
    const int macro = NewMacro();
    // 100 events: one more click would make 102.
    std::vector<MacroStep> steps;
    for (int i = 0; i < 50; ++i) {
        // Fifty key pairs, each press sharing its release's stamp, are written straight into the
        // store.
        steps.push_back({0, macro, kMacroStepKeyDown, 2 * i, kVkA, 2 * i + 1, L"\u2193  A"});
        steps.push_back({0, macro, kMacroStepKeyUp, 2 * i + 1, kVkA, 2 * i + 1, L"\u2191  A"});
    }
    ASSERT_TRUE(Db().ReplaceMacroSteps(macro, steps));
    // Clicking row 0 of the library reloads the step list from the store.
    Notify(MP::kMacroList, kClick, 0);
    ASSERT_EQ(Steps().GetItemCount(), 100);
    // The insert is refused with text 386, and nothing is stored.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertLeftClick);
    EXPECT_EQ(Stored(macro).size(), 100u);
    ASSERT_EQ(Window().asked.size(), 1u);
    EXPECT_EQ(Window().asked[0], GetText(386));
    // A delay adds no event.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertDelay);
    EXPECT_EQ(Stored(macro).size(), 101u);

    // With 200 steps the menu does not open.
    for (int i = Steps().GetItemCount(); i < 200; ++i) {
        Steps().AddString(L"10 ms", kMacroStepDelay, 10, 1000 + i);
    }
    Notify(MP::kInsert, kClick);
    EXPECT_EQ(Window().asked.size(), 2u);
}

TEST_F(MacroPageTest, TheKeyDialogCatchesAKeyOrAClickOnItsField) {
    const int macro = NewMacro();
    // The dialog runs modally; the user acts while it is open.
    const auto answer = [&](std::function<void(DUI::HWND)> act) {
        // The dialog is modal, so the action is queued on the window thread first. It runs once
        // the dialog is open inside the menu command below.
        window->RunOnWindowThread([act] {
            const auto open = DUI::FindWindowsW(nullptr, RecordEditDlg::kWindowTitle);
            ASSERT_EQ(open.size(), 1u);
            act(open[0]);
        });
        page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertKey);
    };
    const auto click = [](DUI::HWND dialog, int x, int y) {
        DUI::InjectMouse(dialog, DUI::WM_MOUSEMOVE, x, y);
        DUI::InjectMouse(dialog, DUI::WM_LBUTTONDOWN, x, y, DUI::MK_LBUTTON);
        DUI::InjectMouse(dialog, DUI::WM_LBUTTONUP, x, y);
    };
    const auto rawClick = [](DUI::HWND dialog, int x, int y) {
        DUI::POINT p{x, y};
        DUI::ClientToScreen(dialog, &p);
        DUI::InjectRawInput(DUI::RawMouseButton(DUI::RI_MOUSE_RIGHT_BUTTON_DOWN, p));
        DUI::InjectRawInput(DUI::RawMouseButton(DUI::RI_MOUSE_RIGHT_BUTTON_UP, p));
    };
    // The OK button's point, centred near the dialog's bottom edge.
    const int okX = RecordEditDlg::kWidth / 2;
    const int okY = RecordEditDlg::kHeight - 35;

    // A key, held long enough to repeat: one key step pair.
    answer([&](DUI::HWND dialog) {
        // A press, a flagged repeat and a release of B make one key action: four steps, with the
        // press first.
        DUI::InjectRawInput(DUI::RawKeyFromUsage(kUsageB, true, false));
        DUI::InjectRawInput(DUI::RawKeyFromUsage(kUsageB, true, true));
        DUI::InjectRawInput(DUI::RawKeyFromUsage(kUsageB, false, false));
        click(dialog, okX, okY);
    });
    ASSERT_EQ(Stored(macro).size(), 4u);
    EXPECT_EQ(Stored(macro)[0].kind, kMacroStepKeyDown);
    EXPECT_EQ(Stored(macro)[0].value, kVkB);

    // A click beside the field works the dialog; one on the field is a button step.
    answer([&](DUI::HWND dialog) {
        // The right click at (20, 120) is beside the field and is not taken. The one at (200, 75)
        // is on the field and becomes a right-button action.
        rawClick(dialog, 20, 120);
        rawClick(dialog, 200, 75);
        click(dialog, okX, okY);
    });
    ASSERT_EQ(Stored(macro).size(), 8u);
    EXPECT_EQ(Stored(macro)[4].kind, kMacroStepButtonDown);
    EXPECT_EQ(Stored(macro)[4].value, kButtonRight);
    EXPECT_EQ(Stored(macro)[4].desc, L"\u2193  RB");

    // Closed without a choice, or with the close button: nothing is inserted.
    answer([&](DUI::HWND dialog) { click(dialog, okX, okY); });
    answer([&](DUI::HWND dialog) {
        DUI::InjectRawInput(DUI::RawKeyFromUsage(kUsageA, true, false));
        click(dialog, RecordEditDlg::kWidth - 25, 30);
    });
    EXPECT_EQ(Stored(macro).size(), 8u);
}

TEST_F(MacroPageTest, TheStepEditorChangesBothHalvesOfAnAction) {
    const int macro = NewMacro();
    Choose(MP::kNoDelays);
    Record();
    Tap(kUsageA);
    Tap(kUsageA);
    Record();
    ASSERT_EQ(Stored(macro).size(), 4u);

    // The second A's release: its press changes with it, the first A stays.
    Steps().SetCurSel(3);
    // Clicking the row of the second A's release opens the value editor for that step.
    Notify(MP::kStepList, kClick, 3);
    ASSERT_TRUE(page->Control(MP::kEditorValue)->IsVisible());
    // Opening the value field starts key capture. The B pressed then replaces both halves of the
    // second action, and the first A stays.
    Notify(MP::kEditorValue, kEditOpened);
    ASSERT_TRUE(page->CapturingKey());
    Key(kUsageB, true);
    Key(kUsageB, false);
    DUI::MWindow::PumpUntilIdle();
    Notify(MP::kEditorValue, kEditClosed);
    EXPECT_FALSE(page->CapturingKey());
    std::vector<int> values;
    for (const MacroStep& s : Stored(macro)) {
        values.push_back(s.value);
    }
    EXPECT_EQ(values, (std::vector<int>{kVkA, kVkA, kVkB, kVkB}));
    EXPECT_EQ(Stored(macro)[2].desc, L"\u2193  B");

    // A delay is typed, and clamped.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertDelay);
    Steps().SetCurSel(4);
    Notify(MP::kStepList, kClick, 4);
    Type(MP::kEditorValue, L"99999");
    EXPECT_EQ(Stored(macro)[4].value, 10000);
    EXPECT_EQ(Stored(macro)[4].desc, L"10000 ms");

    // Moving and deleting: a press goes with its release.
    Steps().SetCurSel(4);
    // Moving the delay up places it at row 3, ahead of the second action's release.
    Notify(MP::kMoveUp, kClick);
    EXPECT_EQ(Stored(macro)[3].kind, kMacroStepDelay);
    Steps().SetCurSel(0);
    // Deleting the first A's press removes its release as well, so five steps become three.
    Notify(MP::kDeleteStep, kClick);
    EXPECT_EQ(Stored(macro).size(), 3u);
    Notify(MP::kClearSteps, kClick);
    EXPECT_TRUE(Stored(macro).empty());
}

TEST_F(MacroPageTest, AnEditedBoundMacroIsSentAgainToEveryButtonPlayingIt) {
    const int macro = NewMacro();
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertLeftClick);
    Bind(kRightButton, macro);
    int tips = Window().save_tips;
    // Inserting into a bound macro stores it, sends it to the right button's slot and counts a
    // save tip.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertRightClick);
    Settle();
    EXPECT_GT(Window().save_tips, tips);
    EXPECT_EQ(Memory().macros[kRightButton], Encoded(macro));

    // Two buttons play it: both get the new steps.
    Bind(kMiddleButton, macro);
    tips = Window().save_tips;
    // With two buttons bound, one edit re-encodes the macro into both slots.
    page->OnMenuCommand(MP::kInsertMenuMessage, MP::kInsertDelay);
    Settle();
    EXPECT_GT(Window().save_tips, tips);
    EXPECT_EQ(Memory().macros[kRightButton], Encoded(macro));
    EXPECT_EQ(Memory().macros[kMiddleButton], Encoded(macro));
}

TEST_F(MacroPageTest, ARecordedMacroBoundToAButtonIsWhatTheMousePlays) {
    const int macro = NewMacro();
    // Default settings record real delays here.
    Record();
    Key(kUsageLeftShift, true);
    Wait(milliseconds(30));
    Tap(kUsageA);
    Wait(milliseconds(45));
    Key(kUsageLeftShift, false);
    ClickOutside(DUI::RI_MOUSE_LEFT_BUTTON_DOWN, DUI::RI_MOUSE_LEFT_BUTTON_UP);
    Wait(milliseconds(500));
    Record();
    Bind(kRightButton, macro);
    const std::vector<uint8_t> events = Encoded(macro);
    // The six events are Shift press, A press and release, Shift release, and left press and
    // release. The 30, 45 and 500 ms waits add no entries of their own, and the tap has no delay
    // inside it.
    ASSERT_EQ(events.size(), 6u * 4u);
    EXPECT_EQ(Memory().macros[kRightButton], events);
}

}  // namespace
}  // namespace pellora::testing
