/*
 * Checks that DesktopUrlOpener passes {"xdg-open", url} to its injected launcher only for http,
 * https and file addresses. The scheme may be upper case, something must follow it, and no
 * whitespace or control character may appear. It also checks that a launcher that fails makes Open
 * return false. Each case builds a fresh opener whose launcher only records what it was given.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UrlOpenerTest, OnlyWebAndFileAddressesReachTheOpener) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/mouse/update", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///home/user/manual.pdf", true},
        {"", false},
        {"https://", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"/etc/passwd", false},
        {"--help", false},
        {"https://example.com/a b", false},  // whitespace would be two words elsewhere
        {"https://example.com/\nfile:///x", false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> launched;
        // The launcher records each argument vector and reports success, so the test sees exactly
        // what would have been run without starting a process.
        pellora::DesktopUrlOpener opener([&](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
        if (c.opened) {
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

// An accepted URL still gives false when the launcher reports that it could not start.
TEST(UrlOpenerTest, AnOpenerThatCannotStartIsReported) {
    pellora::DesktopUrlOpener opener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.Open("https://example.com"));
}
