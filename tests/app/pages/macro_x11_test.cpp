// The macro recorder on a real X display (a private Xvfb; skipped when it cannot start): keys
// and a click made while another program's window has the keyboard are recorded, and the macro
// bound to a button is what the simulated mouse keeps.

#include "device/commands/button_table.h"
#include "page_fixture.h"
#include "pages/keys/key_page.h"
#include "pages/macro/macro_page.h"
#include "pages/macro/macro_steps.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/platform/raw_input.h"
#include "tessel/widgets/macro_widgets.h"
#include "tessel/widgets/mouse_widgets.h"
#include "xvfb_server.h"

// After the program's headers: Xlib's macros would otherwise reach them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace pellora::testing {
namespace {

// X keycodes of the server's default map (Linux input code + 8).
constexpr unsigned kKeycodeA = 30 + 8;
constexpr unsigned kKeycodeLeftShift = 42 + 8;
constexpr unsigned kXButtonRight = 3;
constexpr int kRightButton = 1;

class MacroOnX11 : public PageTest {
  protected:
    void SetUp() override {
        tessel_test::XvfbServer* server = tessel_test::SharedXvfb();
        if (server == nullptr) {
            GTEST_SKIP() << "Xvfb could not be started";
        }
        if (!DUI::UseBackend(DUI::BackendKind::Sdl)) {
            GTEST_SKIP() << "no SDL video on " << server->Display();
        }
        display_ = XOpenDisplay(server->Display().c_str());
        ASSERT_NE(display_, nullptr);
        OpenDevice();
        ASSERT_TRUE(ShowView(kPageMacro));
        page = PageNamed<MacroPage>(kPageMacro);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        Stop();
        if (game_ != 0) {
            XDestroyWindow(display_, game_);
        }
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        DUI::UseBackend(DUI::BackendKind::Headless);
    }
    // Another program's window (a game, say) holding the keyboard.
    void FocusGame() {
        game_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 200, 0, 0, 0);
        XMapRaised(display_, game_);
        XSync(display_, False);
        ASSERT_TRUE(WaitFor([&] {
            XWindowAttributes attributes;
            XGetWindowAttributes(display_, game_, &attributes);
            return attributes.map_state == IsViewable;
        }));
        XSetInputFocus(display_, game_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ::Window Focused() {
        ::Window focus = 0;
        int revert = 0;
        XSync(display_, False);
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }
    void Key(unsigned keycode, bool down) {
        XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
        XFlush(display_);
    }
    int Events() { return page->Steps()->GetEventCount(); }
    bool WaitForEvents(int count) {
        return WaitFor([&] {
            DUI::MWindow::PumpUntilIdle();
            return Events() >= count;
        });
    }

    MacroPage* page = nullptr;
    Display* display_ = nullptr;
    ::Window game_ = 0;
};

TEST_F(MacroOnX11, KeysAndClicksMadeInAnotherWindowLandInTheMouse) {
    if (!DUI::IsSystemWideRawInputAvailable()) {
        GTEST_SKIP() << "the X server offers no raw events";
    }
    Notify(MacroPage::kNewMacro, 2);
    const int macro = page->SelectedMacro();
    ASSERT_GT(macro, 0);
    // No delays: the X server's timing is not the test's to choose.
    auto* no_delays = dynamic_cast<DUI::CRadioButton*>(page->Control(MacroPage::kNoDelays));
    ASSERT_NE(no_delays, nullptr);
    no_delays->SetCheck(1);
    no_delays->ResetGroupCheck();
    Notify(MacroPage::kNoDelays, 2);
    Notify(MacroPage::kRecord, 2);
    ASSERT_TRUE(page->Recording());
    // Heard everywhere: no notice that only this window counts.
    EXPECT_FALSE(page->Control(MacroPage::kCaptureNotice)->IsVisible());
    FocusGame();

    Key(kKeycodeLeftShift, true);
    Key(kKeycodeA, true);
    Key(kKeycodeA, false);
    Key(kKeycodeLeftShift, false);
    ASSERT_TRUE(WaitForEvents(4));
    XTestFakeMotionEvent(display_, -1, 100, 100, CurrentTime);
    XTestFakeButtonEvent(display_, kXButtonRight, True, CurrentTime);
    XTestFakeButtonEvent(display_, kXButtonRight, False, CurrentTime);
    XFlush(display_);
    ASSERT_TRUE(WaitForEvents(6));
    EXPECT_EQ(Focused(), game_);  // heard, not taken
    Notify(MacroPage::kRecord, 2);
    ASSERT_FALSE(page->Recording());

    MacroStepList steps;
    Db().ListMacroSteps(macro, steps);
    ASSERT_EQ(steps.size(), 6u);
    const int kinds[] = {2, 2, 3, 3, 4, 5};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]->kind, kinds[i]) << i << " " << DUI::WideToUtf8(steps[i]->desc);
    }
    EXPECT_EQ(steps[0]->desc, StepText(kMacroStepKeyDown, L"Shift"));
    EXPECT_EQ(steps[1]->value, 'A');
    EXPECT_EQ(steps[4]->value, kButtonRight);

    // Bound to a button on the key page, the mouse keeps exactly these events.
    ASSERT_TRUE(ShowView(kPageKeys));
    auto* keys = PageNamed<KeyPage>(kPageKeys);
    ASSERT_NE(keys, nullptr);
    int index = -1;
    for (int i = 0; i < keys->KeyList()->GetItemCount(); ++i) {
        if (keys->KeyList()->GetItemKeyValue(i) == kRightButton) {
            index = i;
        }
    }
    ASSERT_GE(index, 0);
    keys->KeyList()->SetSelectItem(index);
    Notify(KeyPage::kKeyList, 2, static_cast<unsigned>(index));
    auto* selector = keys->MacroSelector();
    const int row = selector->FindData(macro);
    ASSERT_GE(row, 0);
    selector->SetCurSel(row);
    Notify(KeyPage::kMacroSelector, 2, static_cast<unsigned>(row));
    std::vector<uint8_t> events;
    EncodeMacroSteps(steps, events);
    EXPECT_EQ(Memory().macros[kRightButton], events);
}

}  // namespace
}  // namespace pellora::testing
