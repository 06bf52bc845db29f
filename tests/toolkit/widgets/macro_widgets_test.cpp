// The macro library list, the plain choice list and the step list.
#include "tessel/widgets/macro_widgets.h"

#include <algorithm>

#include "widgets_fixture.h"

using namespace DUI;
using tessel_test::WidgetsTest;

namespace {

// The library lists sit at (10, 10) with 36-pixel rows, and their items carry the data 11 to 13.
// The step lists sit at x = 400 to 800.
class MacroWidgets : public WidgetsTest {
  protected:
    MacroList* Library() {
        auto* list = Make<MacroList>(L"MacroList", 30, CRect(10, 10, 310, 190));
        list->AddString(L"Reload", 11, 0);
        list->AddString(L"Burst", 12, 0);
        list->AddString(L"Jump", 13, 0);
        return list;
    }
    CRecordList* Steps() { return Make<CRecordList>(L"CRecordList", 31, CRect(400, 10, 800, 190)); }
    void Type(const wchar_t* text) {
        for (const wchar_t* c = text; *c != 0; ++c) {
            // Each character is posted as its own WM_CHAR, and one Pump then delivers them all.
            PostMessageW(hwnd(), WM_CHAR, *c, 1);
        }
        Pump();
    }
    void DoubleClick(int x, int y) {
        ClickAt(x, y);
        // This follows the order Windows uses for a double click: down, up, double-click message,
        // up.
        InjectMouse(hwnd(), WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
        InjectMouse(hwnd(), WM_LBUTTONUP, x, y);
        Pump();
    }
};

TEST_F(MacroWidgets, InsertingOutsideTheListChangesNothing) {
    MacroList* list = Library();
    // Index 5 and index 3 (equal to the count) are both refused with -1, and the list stays at
    // three items.
    EXPECT_EQ(list->InsertString(5, L"Nope", 0, 0), -1);
    EXPECT_EQ(list->InsertString(3, L"Nope", 0, 0), -1);
    EXPECT_EQ(list->GetItemCount(), 3);
    // An index of -1 appends the item, at index 3 here.
    EXPECT_EQ(list->InsertString(-1, L"Tail", 0, 14), 3);
    EXPECT_EQ(list->InsertString(1, L"Second", 0, 15), 4);  // the index of the last item
    EXPECT_EQ(list->GetItemText(1), L"Second");
    EXPECT_EQ(list->FindItemData(15), 1);
    // Inserting at 1 moved "Jump" from 2 to 3.
    EXPECT_EQ(list->FindString(L"Jump"), 3);
    // Data read from an out-of-range row is 0.
    EXPECT_EQ(list->GetItemData(9), 0);
    // SetCurData selects the row holding data 13 and returns its index.
    EXPECT_EQ(list->SetCurData(13), 3);
    EXPECT_EQ(list->GetCurData(), 13);
    EXPECT_EQ(list->SetCurSel(5), -1);
    // A refused SetCurSel leaves the earlier selection in place.
    EXPECT_EQ(list->GetCurSel(), 3);
    // A swap with the out-of-range index 9 returns 0. The valid swap of 0 and 4 returns 1 and
    // moves "Reload" to the end.
    EXPECT_EQ(list->SwapItem(0, 9), 0);
    EXPECT_EQ(list->SwapItem(0, 4), 1);
    EXPECT_EQ(list->GetItemText(4), L"Reload");
    list->DeleteItem(0);
    // Deleting row 0 while row 3 is selected leaves no selection.
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(MacroWidgets, ClicksSelectAndTheMoreButtonOfTheSelectedRowReportsItsOwnCode) {
    MacroList* list = Library();
    // y = 10 + 36 + 18 is the middle of row 1, and the press reports code 2 with the row index.
    ClickAt(60, 10 + 36 + 18);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(Heard(30), (std::vector<std::pair<unsigned, unsigned>>{{2, 1}}));
    const CRect more = list->GetItemRect(1);
    ClickAt(more.right - 20, more.top + 18);
    // Near the right end of the already selected row, the press reports 9 instead of 2.
    EXPECT_EQ(Heard(30).back(), (std::pair<unsigned, unsigned>{9, 1}));
    // Right button: the row under the pointer becomes the selection and 5 reports it.
    InjectMouse(hwnd(), WM_MOUSEMOVE, 60, 10 + 72 + 18);
    InjectMouse(hwnd(), WM_RBUTTONDOWN, 60, 10 + 72 + 18, MK_RBUTTON);
    InjectMouse(hwnd(), WM_RBUTTONUP, 60, 10 + 72 + 18);
    Pump();
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(Heard(30).back(), (std::pair<unsigned, unsigned>{5, 2}));
}

TEST_F(MacroWidgets, RenamingInPlaceStoresOnlyAChangedNonEmptyName) {
    MacroList* list = Library();
    list->EnableShowEdit(true);
    // The double click on row 0 opens the editor only because EnableShowEdit was turned on.
    DoubleClick(60, 10 + 18);
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(list->GetEdit()->GetEditText(), L"Reload");
    Key(VK_RETURN);  // closed untouched
    EXPECT_EQ(list->GetItemText(0), L"Reload");
    // Enter on unchanged text keeps the name and sends no code 29.
    EXPECT_EQ(std::ranges::count(Codes(30), 29u), 0);

    list->ShowEdit();
    list->GetEdit()->SetEditText(L"");
    // Closing the editor on empty text keeps the old name.
    list->HideEdit();
    EXPECT_EQ(list->GetItemText(0), L"Reload");

    list->ShowEdit();
    Type(L"Dash");
    Key(VK_RETURN);
    // The result is "Dash" alone, so the typed characters replaced the shown "Reload".
    EXPECT_EQ(list->GetItemText(0), L"Dash");
    EXPECT_EQ(Heard(30).back(), (std::pair<unsigned, unsigned>{29, 0}));
}

TEST_F(MacroWidgets, ChoiceListEditsOnTheRightButtonAndOnlySelectsOnDoubleClick) {
    auto* list = Make<DListBox>(L"DListBox", 32, CRect(10, 200, 310, 380));
    ASSERT_NE(list, nullptr);
    list->AddString(L"Default", 1, 0);
    list->AddString(L"Game", 2, 0);
    list->EnableShowEdit(true);
    // In the choice list the double click on row 1 only selects it and opens no editor.
    DoubleClick(60, 200 + 36 + 10);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_FALSE(list->IsEditing());
    InjectMouse(hwnd(), WM_MOUSEMOVE, 60, 210);
    InjectMouse(hwnd(), WM_RBUTTONDOWN, 60, 210, MK_RBUTTON);
    Pump();
    EXPECT_EQ(list->GetCurSel(), 0);
    // A right-button press on row 0 selects that row and opens the editor.
    EXPECT_TRUE(list->IsEditing());
}

TEST_F(MacroWidgets, ManyRowsScrollAndHitTestingFollowsTheScroll) {
    MacroList* list = Library();
    for (int i = 0; i < 20; ++i) {
        list->AddString((L"Macro " + std::to_wstring(i)).c_str(), 100 + i, 0);
    }
    // The three rows plus twenty more give 23 rows of 36 pixels, which is 828.
    EXPECT_EQ(list->GetVirtualHeight(), 23 * 36);
    InjectWheel(hwnd(), -120, 60, 100);
    Pump();
    const int scrolled = list->GetScrollOffset().y;
    if (list->GetScrollVertical() == nullptr) {
        // Without a scroll bar class the wheel cannot be tested, so the rest of the test is
        // skipped.
        GTEST_SKIP() << "no scroll bar class installed";
    }
    ASSERT_GT(scrolled, 0);
    ClickAt(60, 10 + 5);
    // The hit row is the point's offset in the list plus the scroll, divided by the row height: (5
    // + scrolled) / 36.
    EXPECT_EQ(list->GetCurSel(), (5 + scrolled) / 36);
}

TEST_F(MacroWidgets, StepListCountsEventsAndFindsTheNextDelay) {
    CRecordList* steps = Steps();
    // The arguments are text, kind, value and timestamp.
    steps->AddString(L"A down", 2, 65, 100);
    steps->AddString(L"10 ms", 1, 10, 110);
    steps->AddString(L"A up", 3, 65, 120);
    EXPECT_EQ(steps->GetItemCount(), 3);
    // Only the two kind-2 and kind-3 rows count as events, not the kind-1 "10 ms" row.
    EXPECT_EQ(steps->GetEventCount(), 2);
    EXPECT_EQ(steps->GetSelectEvent(), -1);  // nothing selected
    steps->SetCurSel(0);
    // From row 0 the next kind-1 row is row 1. From row 2, the last row, none follows, so -1.
    EXPECT_EQ(steps->GetSelectEvent(), 1);
    steps->SetCurSel(2);
    EXPECT_EQ(steps->GetSelectEvent(), -1);
    // A timestamp read from an out-of-range row is 0.
    EXPECT_EQ(steps->GetRecrodTimeStamp(7), 0);
    CString text = L"unchanged";
    int kind = -5;
    int value = -5;
    int stamp = -5;
    steps->GetRecordInfo(3, text, kind, value, stamp);
    EXPECT_EQ(text, L"unchanged");
    // An out-of-range row leaves every output argument untouched.
    EXPECT_EQ(kind, -5);
}

TEST_F(MacroWidgets, StepsSharingATimestampAreChangedAndDeletedTogether) {
    CRecordList* steps = Steps();
    steps->AddString(L"A down", 2, 65, 7);
    steps->AddString(L"A up", 3, 65, 7);
    steps->AddString(L"B down", 2, 66, 8);
    // Only row 0 matches both timestamp 7 and kind 2, so "A up", which shares the stamp, keeps its
    // text and value.
    EXPECT_EQ(steps->SetRecordInfo(7, 2, L"C down", 67), 1);
    CString text;
    int kind = 0;
    int value = 0;
    int stamp = 0;
    steps->GetRecordInfo(0, text, kind, value, stamp);
    EXPECT_EQ(text, L"C down");
    EXPECT_EQ(value, 67);
    steps->GetRecordInfo(1, text, kind, value, stamp);
    EXPECT_EQ(text, L"A up");
    EXPECT_EQ(value, 65);

    steps->SetCurSel(2);
    // Both rows stamped 7 go, and the count 2 is returned. The selection on row 2 is cleared, and
    // the row stamped 8 moves to index 0.
    EXPECT_EQ(steps->DeleteTimeStamp(7), 2);
    EXPECT_EQ(steps->GetItemCount(), 1);
    EXPECT_EQ(steps->GetCurSel(), -1);
    EXPECT_EQ(steps->GetRecrodTimeStamp(0), 8);
}

TEST_F(MacroWidgets, ATimestampOfAReleaseAlsoReachesThePressItEnds) {
    CRecordList* steps = Steps();
    steps->AddString(L"A down", 2, 65, 0);
    steps->AddString(L"B down", 2, 66, 0);
    steps->AddString(L"A down", 2, 65, 0);
    steps->AddString(L"A up", 3, 65, 0);
    // The release of key 65 stamps itself and its nearest earlier press of 65 (row 2), not the
    // earlier press in row 0.
    steps->UpdateTimeStamp(3, 65, 42);
    std::vector<int> stamps;
    for (int i = 0; i < steps->GetItemCount(); ++i) {
        stamps.push_back(steps->GetRecrodTimeStamp(i));
    }
    EXPECT_EQ(stamps, (std::vector<int>{0, 0, 42, 42}));
    // On this list UpdateDelayTime changes row 3, the last row, and returns true. On an empty list
    // it returns false.
    EXPECT_TRUE(steps->UpdateDelayTime(99));
    EXPECT_EQ(steps->GetRecrodTimeStamp(3), 99);
    steps->DeleteAllItems();
    EXPECT_FALSE(steps->UpdateDelayTime(1));
}

TEST_F(MacroWidgets, StepsMoveToEitherEndAndTheSelectionFollows) {
    CRecordList* steps = Steps();
    for (int i = 0; i < 4; ++i) {
        steps->AddString(std::to_wstring(i).c_str(), 2, i, i);
    }
    auto order = [&] {
        std::vector<int> values;
        for (RecordItem* item : steps->GetRecordItems()) {
            values.push_back(item->value);
        }
        return values;
    };
    steps->MoveTop(0);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
    // Moving the first row to the top changes nothing but still selects it.
    EXPECT_EQ(steps->GetCurSel(), 0);
    steps->MoveTop(2);
    EXPECT_EQ(order(), (std::vector<int>{2, 0, 1, 3}));
    steps->MoveBottom(0);
    // After MoveTop(2) the value 2 sits in row 0, and MoveBottom(0) sends it to the end. The
    // selection follows it to row 3.
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(steps->GetCurSel(), 3);
    EXPECT_EQ(steps->InsertString(1, L"x", 1, 5, 5), 1);
    // An index past the end appends the item and returns 5, the new last index.
    EXPECT_EQ(steps->InsertString(99, L"y", 1, 6, 6), 5);
    EXPECT_EQ(order(), (std::vector<int>{0, 5, 1, 3, 2, 6}));
}

TEST_F(MacroWidgets, StepKindsPickTheirIconFrames) {
    struct Case {
        int kind;
        bool highlighted;
        int frame;
    } cases[] = {{1, false, 6}, {1, true, 7},  {2, false, 2}, {3, true, 3},   {4, false, 4},
                 {7, true, 5},  {8, false, 0}, {12, true, 1}, {13, false, 2}, {0, false, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(CRecordList::KindFrame(c.kind, c.highlighted), c.frame) << c.kind;
    }
}

TEST_F(MacroWidgets, StepListReportsPressesAndItsEditorOpeningAndClosing) {
    CRecordList* steps = Steps();
    steps->AddString(L"A down", 2, 65, 1);
    steps->AddString(L"10 ms", 1, 10, 2);
    ClickAt(450, 10 + 36 + 10);
    // A click on row 1 reports code 1 for the press and then code 2, both carrying the row.
    EXPECT_EQ(Heard(31), (std::vector<std::pair<unsigned, unsigned>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(steps->GetEditText(), L"");
    steps->ShowEdit();
    steps->SetEditText(L"25");
    EXPECT_EQ(steps->GetEditText(), L"25");
    steps->HideEdit();
    // Closing the editor empties its text.
    EXPECT_EQ(steps->GetEditText(), L"");
    EXPECT_EQ(Heard(31).size(), 4u);
    // Opening the editor reports 30 and closing it reports 29, each with the selected row 1.
    EXPECT_EQ(Heard(31)[2], (std::pair<unsigned, unsigned>{30, 1}));
    EXPECT_EQ(Heard(31)[3], (std::pair<unsigned, unsigned>{29, 1}));
}

TEST_F(MacroWidgets, TheStepListsMoreAreaOfTheSelectedRowReportsCodeNine) {
    CRecordList* steps = Steps();
    steps->AddString(L"A down", 2, 65, 1);
    steps->AddString(L"A up", 3, 65, 2);
    const CRect row = steps->GetItemRect(1);
    // On a row that is not yet the selection, the area is a plain press.
    ClickAt(row.right - 20, row.top + 18);
    EXPECT_EQ(Heard(31), (std::vector<std::pair<unsigned, unsigned>>{{1, 1}, {2, 1}}));
    ClickAt(row.right - 20, row.top + 18);
    // The second click lands on what is now the selected row, so the same area reports 9.
    EXPECT_EQ(Heard(31).back(), (std::pair<unsigned, unsigned>{9, 1}));
    ClickAt(row.left + 50, row.top + 18);
    // Elsewhere on the selected row the press stays a plain code 2.
    EXPECT_EQ(Heard(31).back(), (std::pair<unsigned, unsigned>{2, 1}));
}

TEST_F(MacroWidgets, AWheelStepScrollsEveryListByTenPixels) {
    MacroList* library = Library();
    CRecordList* steps = Steps();
    auto* choices = Make<DListBox>(L"DListBox", 32, CRect(10, 300, 310, 480));
    for (int i = 0; i < 20; ++i) {
        library->AddString(L"Macro", i, 0);
        steps->AddString(L"step", 2, 65, i);
        choices->AddString(L"choice", i, 0);
    }
    if (library->GetScrollVertical() == nullptr) {
        GTEST_SKIP() << "no scroll bar class installed";
    }
    const struct {
        MPanel* list;
        int x;
        int y;
    } cases[] = {{library, 60, 100}, {steps, 450, 100}, {choices, 60, 400}};
    for (const auto& c : cases) {
        InjectWheel(hwnd(), -WHEEL_DELTA, c.x, c.y);
        Pump();
        // One notch scrolls 10 pixels.
        EXPECT_EQ(c.list->GetScrollOffset().y, 10);
        InjectWheel(hwnd(), -WHEEL_DELTA, c.x, c.y);
        InjectWheel(hwnd(), WHEEL_DELTA, c.x, c.y);
        Pump();
        // A notch down followed by a notch up cancels out, which leaves the offset at 10.
        EXPECT_EQ(c.list->GetScrollOffset().y, 10);
    }
}

TEST_F(MacroWidgets, RowsFollowTheListsTextAlignment) {
    // The list is 36 high, so it holds exactly the one row.
    auto* choices = Make<DListBox>(L"DListBox", 32, CRect(10, 300, 610, 336));
    choices->AddString(L"Profile", 1, 0);
    // This returns the leftmost and rightmost columns of the list that contain a white pixel, or
    // -1 if none do.
    const auto inkColumns = [&] {
        const auto frame = Frame();
        int first = -1;
        int last = -1;
        for (int x = 10; x < 610; ++x) {
            for (int y = 300; y < 336; ++y) {
                if (frame->GetPixel(x, y) == 0xFFFFFFFFu) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return std::pair<int, int>{first, last};
    };
    const auto left = inkColumns();
    ASSERT_GE(left.first, 0);
    // Left-aligned text starts within 50 pixels of the list's left edge at 10.
    EXPECT_LT(left.first, 60);
    choices->SetAlignment(DT_CENTER);
    const auto centred = inkColumns();
    ASSERT_GE(centred.first, 0);
    // Centred text has its ink midpoint within 20 pixels of 310, the list's centre (10 + 610) / 2.
    EXPECT_NEAR((centred.first + centred.second) / 2, 310, 20);
}

}  // namespace
