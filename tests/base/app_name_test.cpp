/*
 * These tests cover the process-wide application name: its default, replacing it, and the form
 * used in file paths. The fixture restores the default after each test so one test's name never
 * reaches the next.
 */
#include "base/app_name.h"

#include <gtest/gtest.h>

namespace {

class AppNameTest : public ::testing::Test {
  protected:
    void TearDown() override { DUI::SetApplicationName(DUI::kDefaultApplicationName); }
};

}  // namespace

TEST_F(AppNameTest, DefaultUntilTheConfigurationNamesIt) {
    EXPECT_EQ(DUI::GetApplicationName(), L"Quorvel");
    DUI::SetApplicationName(L"Pellora");
    EXPECT_EQ(DUI::GetApplicationName(), L"Pellora");
    EXPECT_EQ(DUI::ApplicationNameForPath(), "Pellora");
}

TEST_F(AppNameTest, PathFormNeverLeavesItsFolder) {
    // In the path form, slashes and backslashes become underscores, and an empty name or ".."
    // falls back to the default. A non-ASCII name comes out as its UTF-8 bytes.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"../evil", ".._evil"},
        {L"a/b\\c", "a_b_c"},
        {L"", "Quorvel"},
        {L"..", "Quorvel"},
        {L"\u914D\u7F6E", "\xE9\x85\x8D\xE7\xBD\xAE"},
    };
    for (const auto& [name, path] : cases) {
        DUI::SetApplicationName(name);
        EXPECT_EQ(DUI::ApplicationNameForPath(), path);
    }
}
