// The version check in the window: the captions, one offer per version, and what accepting or
// declining it does, against a server on 127.0.0.1.

#include "page_fixture.h"
#include "pages/mouse_page.h"
#include "pages/system_page.h"
#include "shell/update_dialogs.h"
#include "support/loopback_http.h"

namespace pellora::testing {
namespace {

class UpdateWindowTest : public PageTest {
  protected:
    void Serve(const std::string& answer) {
        server.SetReply({200, answer});
        serve_ = true;
    }
    // Opens the device with the window asking the test's server.
    void OpenDevice() {
        bus->Plug(1, Link::kCable);
        Create<AnsweringWindow>();
        Window().answer = answer;
        if (serve_) {
            window->SetUpdateBase(DUI::Utf8ToWide(server.Base()));
        }
        window->ShowWindow(DUI::SW_SHOW);
        Settle();
        OpenSelected();
    }
    bool serve_ = false;
    // What the offer is answered with.
    int answer = static_cast<int>(DUI::IDOK);
    // Waits for the check to have been answered and handled.
    void AwaitCheck() {
        ASSERT_TRUE(WaitFor([&] {
            DUI::MWindow::PumpUntilIdle();
            return !window->VersionCheckRunning();
        }));
        Settle();
    }
    std::wstring Line(unsigned id) {
        auto* c = dynamic_cast<DUI::MControlFont*>(PageNamed<MousePage>(kPageMouse)->Control(id));
        return c != nullptr ? std::wstring(c->GetTitle()) : L"";
    }
    LoopbackHttp server;
};

TEST_F(UpdateWindowTest, NoAddressNoRequest) {
    OpenDevice();
    window->CheckForUpdates();
    Settle();
    EXPECT_FALSE(window->VersionCheckRunning());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(window->Firmware().local, L"105");
    EXPECT_EQ(Line(MousePage::kVersionLine), L"Current version: V1.05");
    EXPECT_EQ(Line(MousePage::kUpdateStatus), L"");
}

TEST_F(UpdateWindowTest, SameVersionSaysLatest) {
    Serve("105\r\n");
    OpenDevice();
    AwaitCheck();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(window->Firmware().state, UpdateState::kCurrent);
    EXPECT_EQ(Line(MousePage::kUpdateStatus), L"Latest version");
    EXPECT_TRUE(Window().asked.empty());
    // The upgrade button then tells the version.
    Notify(MousePage::kUpgrade, 2);
    ASSERT_EQ(Window().asked.size(), 1u);
    EXPECT_EQ(Window().asked[0], L"Current version: V1.05");
}

TEST_F(UpdateWindowTest, NewerVersionIsOfferedOnceAndDeclinedDoesNothing) {
    Serve("106");
    answer = kMessageCancel;
    OpenDevice();
    AwaitCheck();
    EXPECT_EQ(window->Firmware().state, UpdateState::kNewer);
    EXPECT_EQ(Line(MousePage::kUpdateStatus), L"New firmware: V1.06");
    ASSERT_EQ(Window().asked.size(), 1u);
    EXPECT_EQ(Window().asked[0], L"New firmware:V1.06, update now?");
    EXPECT_EQ(window->UpdateTip(), nullptr);
    // A second check of the same version offers nothing more.
    window->CheckForUpdates();
    AwaitCheck();
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(Window().asked.size(), 1u);
    EXPECT_TRUE(opened.empty()) << DUI::WideToUtf8(opened.empty() ? L"" : opened[0]);
    // The upgrade button offers it again.
    Notify(MousePage::kUpgrade, 2);
    EXPECT_EQ(Window().asked.size(), 2u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateWindowTest, AcceptedUpdateShowsTheDialogUntilTheWorkerClosesItThenOpensThePage) {
    Serve("106");
    OpenDevice();
    AwaitCheck();
    ASSERT_EQ(Window().asked.size(), 1u);
    // The worker's task 27 confirmed the dialog; it is gone and the model's page is open.
    ASSERT_TRUE(WaitFor([&] {
        Settle();
        return window->UpdateTip() == nullptr && !opened.empty();
    }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], L"file:///usr/share/doc/pellora/firmware/vx7.html");
}

TEST_F(UpdateWindowTest, ConfirmWithoutAnOpenDialogSaysSo) {
    OpenDevice();
    EXPECT_FALSE(window->ConfirmUpdateDialog());
}

}  // namespace
}  // namespace pellora::testing
