// The version check's rules and its request, against a server on 127.0.0.1 the test starts.

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/loopback_http.h"
#include "support/wait.h"
#include "update/firmware_version.h"
#include "update/http_fetch.h"
#include "update/version_checker.h"

namespace pellora::testing {
namespace {

// Checks the firmware version rules and the request for the newest version. The pure functions are
// checked with tables. The Fetch fixture starts a LoopbackHttp server for each test, so FetchText
// can be checked for the request it sends and for how each failure is classed. VersionChecker runs
// the same fetch on its own thread, answers through its callback and refuses a second Start while
// one is busy.
TEST(FirmwareVersion, ComparesPartsAsHexadecimalNumbers) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        // order is 1 when b is newer, -1 when older, 0 when equal, and 2 for a one-part version
        // against a three-part one. Parts are hexadecimal and case is ignored, so 1.F is older
        // than 1.10 because F is 15 and 10 is 16.
        int order;
    } cases[] = {
        {L"102", L"103", 1}, {L"103", L"102", -1},
        {L"1.2", L"1.2", 0}, {L"102", L"1.0.3", 2},
        {L"9", L"A", 1},     {L"1.F", L"1.10", 1},
        {L"10A", L"10a", 0}, {L"FFFFFFFF", L"100000000", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order)
            << DUI::WideToUtf8(c.a) << " vs " << DUI::WideToUtf8(c.b);
    }
}

TEST(FirmwareVersion, LocalTextAndDisplay) {
    // The number is written in hexadecimal without leading zeros: 0x0215 gives 215, and zero gives
    // empty text.
    EXPECT_EQ(LocalVersionText(0x0215), L"215");
    EXPECT_EQ(LocalVersionText(0x10A), L"10A");
    EXPECT_EQ(LocalVersionText(0), L"");
    // The last two digits become the part after the point, and short text is padded: 5 gives V0.05
    // and 25 gives V0.25. Dotted text only gets the V.
    EXPECT_EQ(DisplayVersion(L"215"), L"V2.15");
    EXPECT_EQ(DisplayVersion(L"5"), L"V0.05");
    EXPECT_EQ(DisplayVersion(L"25"), L"V0.25");
    EXPECT_EQ(DisplayVersion(L"1.0.3"), L"V1.0.3");
    EXPECT_EQ(DisplayVersion(L""), L"");
}

TEST(FirmwareVersion, AnswerIsTrimmedAndAcceptedOnlyAsAShortVersion) {
    const struct {
        std::string body;
        // Whitespace round the text and the three leading bytes of the third body are dropped.
        // Nine characters pass and ten fail. Bodies that are empty, blank, only dots, markup,
        // split by a space or holding a NUL give no version.
        std::optional<std::wstring> version;
    } cases[] = {
        {"106", L"106"},
        {"  106\r\n", L"106"},
        {"\xEF\xBB\xBF"
         "1.0.6\n",
         L"1.0.6"},
        {"123456789", L"123456789"},
        {"1234567890", std::nullopt},  // ten characters
        {"", std::nullopt},
        {" \n", std::nullopt},
        {"...", std::nullopt},
        {"<html>", std::nullopt},
        {"10 6", std::nullopt},
        {std::string("10\0"
                     "6",
                     4),
         std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseVersionAnswer(c.body), c.version) << c.body;
    }
}

TEST(VersionRequest, AddressAndHeaders) {
    // An empty base gives an empty address, and a trailing slash on the base is not doubled before
    // /mouse/version.
    EXPECT_EQ(VersionAddress(L""), "");
    EXPECT_EQ(VersionAddress(L"https://updates.example"), "https://updates.example/mouse/version");
    EXPECT_EQ(VersionAddress(L"https://updates.example/"), "https://updates.example/mouse/version");
}

class Fetch : public ::testing::Test {
  protected:
    // Each test gets a fresh server, so replies and recorded requests never carry over. Get joins
    // the server's base with the path and uses the checker's request options unless given others.
    FetchResult Get(const std::string& path, FetchOptions options = VersionRequestOptions()) {
        return FetchText(server.Base() + path, options);
    }
    LoopbackHttp server;
};

TEST_F(Fetch, OkAnswerWithTheRequestTheServiceExpects) {
    server.SetReply({200, "106\n"});
    const FetchResult r = Get("/mouse/version");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "106\n");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& q = requests[0];
    // rfind with start 0 can only match at offset 0, so this checks that the request line opens
    // the request.
    EXPECT_EQ(q.rfind("GET /mouse/version HTTP/1.1\r\n", 0), 0u) << q;
    for (const char* header : {"User-Agent: IIC2.0/PC 5.5.0000\r\n", "Accept: */*\r\n",
                               "Cache-Control: no-cache\r\n", "Pragma: no-cache\r\n"}) {
        EXPECT_NE(q.find(header), std::string::npos) << header << " in\n" << q;
    }
}

TEST_F(Fetch, FailuresAreToldApart) {
    const struct {
        const char* name;
        LoopbackHttp::Reply reply;
        FetchOutcome outcome;
    } cases[] = {
        {"not found", {404, "106"}, FetchOutcome::kHttpError},
        {"server error", {500, ""}, FetchOutcome::kHttpError},
        {"one megabyte", {200, std::string(1 << 20, '1')}, FetchOutcome::kTooLarge},
        {"redirect to a file", {302, "", "file:///etc/passwd"}, FetchOutcome::kRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply(c.reply);
        const FetchResult r = Get("/mouse/version");
        EXPECT_EQ(r.outcome, c.outcome) << r.error;
        // Even the 404 that carries 106 hands back no body, so no failure can be mistaken for a
        // version.
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(Fetch, RedirectsAreFollowedAFewTimesOnly) {
    server.SetReply({302, "", server.Base() + "/again"});
    const FetchResult r = Get("/mouse/version");
    // The server redirects every request to /again, so the chain never ends and the fetch gives
    // up.
    EXPECT_EQ(r.outcome, FetchOutcome::kFailed);
    // The first request and three redirects.
    EXPECT_EQ(server.Requests().size(), 4u);
}

TEST_F(Fetch, OnlyWebAddressesAreAsked) {
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://x"}) {
        EXPECT_EQ(FetchText(address, VersionRequestOptions()).outcome, FetchOutcome::kRefused)
            << address;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(FetchWithoutServer, RefusedConnectionFails) {
    const std::string address =
        "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/mouse/version";
    // Nothing answers on that port, so the fetch fails as kFailed, unlike addresses that are
    // refused before any connection.
    EXPECT_EQ(FetchText(address, VersionRequestOptions()).outcome, FetchOutcome::kFailed);
}

TEST_F(Fetch, ServerThatNeverAnswersTimesOutOrIsCancelled) {
    server.SetReply({.silent = true});
    FetchOptions quick = VersionRequestOptions();
    quick.total_timeout_ms = 300;
    EXPECT_EQ(Get("/mouse/version", quick).outcome, FetchOutcome::kFailed);

    // The checker's own timeouts are long; cancelling ends the request at once and no answer
    // comes.
    VersionChecker checker;
    std::atomic<int> answers{0};
    ASSERT_TRUE(
        checker.Start(server.Base() + "/mouse/version", [&](const FetchResult&) { ++answers; }));
    // The timed-out Get above made the first request, so a second one shows the checker's request
    // has reached the server.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() >= 2; }));
    EXPECT_FALSE(checker.Start(server.Base() + "/mouse/version", nullptr));  // one at a time
    const auto before = std::chrono::steady_clock::now();
    checker.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_FALSE(checker.Running());
    EXPECT_EQ(answers, 0);
}

TEST_F(Fetch, CheckerAnswersOnItsOwnThread) {
    server.SetReply({200, "106"});
    VersionChecker checker;
    std::mutex m;
    std::string body;
    std::thread::id where;
    ASSERT_TRUE(checker.Start(server.Base() + "/mouse/version", [&](const FetchResult& r) {
        // The callback runs on the checker's thread, so body and where are guarded by the mutex
        // before the test thread reads them.
        std::lock_guard lock(m);
        body = r.body;
        where = std::this_thread::get_id();
    }));
    ASSERT_TRUE(WaitFor([&] { return !checker.Running(); }));
    std::lock_guard lock(m);
    EXPECT_EQ(body, "106");
    EXPECT_NE(where, std::this_thread::get_id());
}

}  // namespace
}  // namespace pellora::testing
