/*
 * Drives PortalFileChooser against a FakePortal on a private bus and checks both sides. One side
 * is what the chooser sent: method, parent window, title and options. The other is how it read the
 * portal's Response: a chosen path decoded from the file URI, a cancel, or a failure reported as
 * unavailable. The second test checks that a missing portal or an unreachable bus also ends in
 * unavailable and still calls back.
 */
#include "platform/desktop/portal_file_chooser.h"

#include <gtest/gtest.h>

#include "app/platform/chooser_answer.h"
#include "fake_portal.h"
#include "support/private_bus.h"
#include "support/wait.h"

using pellora::FileChooserMode;
using pellora::FileChooserRequest;
using pellora::FileChooserResult;
using pellora::FileChooserStatus;
using pellora::PortalFileChooser;
using pellora::testing::ChooserAnswer;
using pellora::testing::FakePortal;
using pellora::testing::PrivateBus;
using pellora::testing::WaitFor;

namespace {

// These are the portal's Response codes: 0 for success, 1 for a user cancel, 2 for any other end.
constexpr unsigned kResponseSuccess = 0;
constexpr unsigned kResponseCancelled = 1;
constexpr unsigned kResponseFailed = 2;

FileChooserRequest ExportRequest() {
    FileChooserRequest request;
    request.mode = FileChooserMode::kSave;
    request.title = "Export profile";
    request.filter_name = "Profile files";
    request.suggested_name = "Profile 1.xml";
    // The parent reaches the portal as "x11:" followed by this id in lower-case hex.
    request.parent_x11_id = 0x3a00007;
    return request;
}

}  // namespace

TEST(PortalFileChooserTest, AsksThePortalAndReadsItsAnswer) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << bus.error();
    FakePortal portal(bus.address());
    // Waiting for the name keeps the first call from going out before the fake portal can answer
    // it.
    ASSERT_TRUE(WaitFor([&] { return portal.OwnsName(); }));
    PortalFileChooser chooser(bus.address());

    // The answer must be set before Choose, because Handle reads it when the call arrives.
    portal.Answer(kResponseSuccess, "file:///tmp/my%20profile.xml");
    ChooserAnswer saved;
    chooser.Choose(ExportRequest(), saved.Callback());
    FileChooserResult result = saved.Wait();
    EXPECT_EQ(result.status, FileChooserStatus::kChosen);
    EXPECT_EQ(result.path, "/tmp/my profile.xml");

    const auto calls = portal.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "SaveFile");
    EXPECT_EQ(calls[0].parent_window, "x11:3a00007");
    EXPECT_EQ(calls[0].title, "Export profile");
    // These are substrings of GVariant's printed text; only the start of handle_token is checked,
    // since the rest varies between calls.
    for (const char* option : {"'current_name': <'Profile 1.xml'>",
                               "'filters': <[('Profile files', [(uint32 0, '*.xml')])]>",
                               "'handle_token': <'pellora", "'modal': <true>"}) {
        EXPECT_NE(calls[0].options.find(option), std::string::npos)
            << option << " in " << calls[0].options;
    }

    // Opening: no suggested name, no parent; the user cancels.
    portal.Answer(kResponseCancelled, "");
    FileChooserRequest open = ExportRequest();
    open.mode = FileChooserMode::kOpen;
    // With a parent id of 0, the parent_window string is empty.
    open.parent_x11_id = 0;
    ChooserAnswer cancelled;
    chooser.Choose(open, cancelled.Callback());
    EXPECT_EQ(cancelled.Wait().status, FileChooserStatus::kCancelled);
    ASSERT_EQ(portal.Calls().size(), 2u);
    EXPECT_EQ(portal.Calls()[1].method, "OpenFile");
    EXPECT_EQ(portal.Calls()[1].parent_window, "");
    EXPECT_EQ(portal.Calls()[1].options.find("current_name"), std::string::npos);

    // A portal that could not show its dialog lets the next chooser try.
    portal.Answer(kResponseFailed, "");
    ChooserAnswer failed;
    chooser.Choose(open, failed.Callback());
    EXPECT_EQ(failed.Wait().status, FileChooserStatus::kUnavailable);
}

// Both cases must still call back rather than block: one bus has no owner of the portal's name,
// and the other address cannot be connected at all.
TEST(PortalFileChooserTest, WithoutAPortalTheAnswerIsUnavailable) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << bus.error();
    PortalFileChooser chooser(bus.address());
    ChooserAnswer none;
    chooser.Choose(ExportRequest(), none.Callback());
    EXPECT_EQ(none.Wait().status, FileChooserStatus::kUnavailable);

    PortalFileChooser no_bus("unix:path=/nonexistent/bus");
    ChooserAnswer no_bus_answer;
    no_bus.Choose(ExportRequest(), no_bus_answer.Callback());
    EXPECT_EQ(no_bus_answer.Wait().status, FileChooserStatus::kUnavailable);
}
