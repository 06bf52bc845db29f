/*
 * Exercises the profile side of DeviceDatabase on the shared store fixture. Adding a profile seeds
 * one config row per default key, and config values are read and written per profile and key,
 * directly or through the typed ProfileSettings wrapper. The tests also cover marking a single
 * profile active, storing names unchanged, and refusing a profile whose insert or key rows fail.
 * CountRows queries the tables directly to check counts the store methods do not report.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "base/text.h"
#include "store/default_config.h"
#include "store/profile_settings.h"
#include "store_fixture.h"

namespace pellora {
namespace {

using ProfileStoreTest = testing::StoreTest;

// Returns the first column of the first result row as an int, or -1 when the first step yields no
// row.
int CountRows(DeviceDatabase& db, const char* sql) {
    SQLiteStatement st;
    db.Prepare(st, sql);
    return st.Step() == SQLITE_ROW ? st.ColumnInt(0) : -1;
}

TEST_F(ProfileStoreTest, NewProfileGetsTheNextIdentifierAndAllFortyDefaults) {
    ProfileInfo info{.name = L"Work", .app = L"game.exe", .type = 9, .status = 1};
    // In a fresh fixture database, identifiers count up from 1 in insertion order.
    EXPECT_EQ(db_.AddProfile(info), 1);
    EXPECT_EQ(db_.AddProfile(ProfileInfo{.name = L"Play"}), 2);

    ProfileList list;
    list.push_back(std::make_unique<ProfileInfo>());  // stale records are dropped first
    // The return value is the profile count, and the list holds only the stored profiles.
    ASSERT_EQ(db_.ListProfiles(list), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, 1);
    EXPECT_EQ(list[0]->name, L"Work");
    EXPECT_EQ(list[0]->app, L"game.exe");
    EXPECT_EQ(list[0]->status, 0);  // status and type of the record are not stored
    EXPECT_EQ(list[0]->type, 0);
    EXPECT_EQ(list[1]->name, L"Play");

    // The row count must match the forty entries that the loop below compares one by one.
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_configdata WHERE profile = 2"), 40);
    // kDefaultConfig holds UTF-8 text, so each key is widened for the lookup and the stored value
    // is narrowed back for the comparison.
    for (const DefaultConfigEntry& entry : kDefaultConfig) {
        std::wstring value;
        ASSERT_TRUE(db_.GetConfigValue(2, DUI::Utf8ToWide(entry.key), value)) << entry.key;
        EXPECT_EQ(DUI::WideToUtf8(value), entry.value) << entry.key;
    }
    std::wstring value;
    ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_group8_rgb", value));
    EXPECT_EQ(value, L"2139135");
    ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_group6_rgb", value));
    EXPECT_EQ(value, L"16712191");
}

// An unknown key still reports success on write but adds no row. On read, a miss clears the output
// and returns false, whether the key or the profile is unknown.
TEST_F(ProfileStoreTest, ConfigValuesChangeOnlyForKeysTheProfileHas) {
    ASSERT_EQ(db_.AddProfile(ProfileInfo{}), 1);
    ASSERT_EQ(db_.AddProfile(ProfileInfo{}), 2);
    EXPECT_TRUE(db_.SetConfigValue(1, L"dpi_index", L"3"));
    std::wstring value;
    ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_index", value));
    EXPECT_EQ(value, L"3");
    ASSERT_TRUE(db_.GetConfigValue(2, L"dpi_index", value));
    EXPECT_EQ(value, L"1");  // the other profile keeps its own

    const int rows = CountRows(db_, "SELECT count(*) FROM t_configdata");
    EXPECT_TRUE(db_.SetConfigValue(1, L"no_such_key", L"5"));  // success, nothing stored
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_configdata"), rows);
    // The non-empty seed shows that a failed read empties its output rather than leaving it
    // unchanged.
    value = L"stale";
    EXPECT_FALSE(db_.GetConfigValue(1, L"no_such_key", value));
    EXPECT_EQ(value, L"");
    EXPECT_FALSE(db_.GetConfigValue(7, L"dpi_index", value));
}

// The typed setters store numbers as decimal text in the same rows. The defaults for group 0 read
// as level 800 and colour 0x0000FF.
TEST_F(ProfileStoreTest, TypedSettingsKeepTheStoredText) {
    const int profile = db_.AddProfile(ProfileInfo{.name = L"p"});
    ProfileSettings settings(db_, profile);
    EXPECT_EQ(settings.DpiLevel(0), 800);
    EXPECT_EQ(settings.DpiColour(0), 0x0000FF);
    ASSERT_TRUE(settings.SetDpiLevel(2, 1234));
    ASSERT_TRUE(settings.SetDpiColour(5, 0x123456));
    ASSERT_TRUE(settings.SetInt(config_key::kReportRate, 8));
    std::wstring text;
    db_.GetConfigValue(profile, L"dpi_group2_value", text);
    EXPECT_EQ(text, L"1234");
    db_.GetConfigValue(profile, L"dpi_group5_rgb", text);
    EXPECT_EQ(text, std::to_wstring(0x123456));
    EXPECT_EQ(settings.GetInt(config_key::kReportRate), 8);
    // A key the profile does not have is never stored and reads as 0.
    settings.SetInt(L"no_such_key", 5);
    EXPECT_EQ(settings.GetInt(L"no_such_key"), 0);
}

// Only one row carries status 1. With no selection made yet, GetActiveProfile returns 0.
TEST_F(ProfileStoreTest, ActiveProfileIsExactlyOneRow) {
    for (int i = 0; i < 4; ++i) {
        db_.AddProfile(ProfileInfo{});
    }
    EXPECT_EQ(db_.GetActiveProfile(), 0);
    EXPECT_TRUE(db_.SetActiveProfile(1));
    EXPECT_TRUE(db_.SetActiveProfile(3));
    EXPECT_EQ(db_.GetActiveProfile(), 3);
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_profile_data WHERE status = 1"), 1);
    // Selecting an identifier that does not exist leaves none active.
    EXPECT_TRUE(db_.SetActiveProfile(42));
    EXPECT_EQ(db_.GetActiveProfile(), 0);
}

// Quotes, control characters, non-ASCII text, 5000 characters and the empty string must all come
// back exactly as given.
TEST_F(ProfileStoreTest, NamesRoundTripWhateverTheyContain) {
    const std::wstring names[] = {
        L"it's \"quoted\"; DROP TABLE t_profile_data; --",
        L"tab\tnew\nline\x01",
        L"配置 🎮 Ünïcödé",
        std::wstring(5000, L'x'),
        L"",
    };
    const int id = db_.AddProfile(ProfileInfo{.name = L"start"});
    for (const std::wstring& name : names) {
        ASSERT_TRUE(db_.RenameProfile(id, name));
        std::wstring read = L"stale";
        ASSERT_TRUE(db_.GetProfileName(id, read));
        EXPECT_EQ(read, name);
    }
    std::wstring read = L"stale";
    EXPECT_FALSE(db_.GetProfileName(99, read));
    EXPECT_EQ(read, L"");
}

TEST_F(ProfileStoreTest, FailedProfileInsertReturnsZero) {
    ASSERT_EQ(db_.Execute("DROP TABLE t_profile_data"), SQLITE_OK);
    EXPECT_EQ(db_.AddProfile(ProfileInfo{.name = L"x"}), 0);
    // No key rows for a profile that does not exist: they would belong to nobody.
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_configdata"), 0);
}

// Creating the profile and writing its key rows succeed or fail together. When the insert of the
// twenty-first key is refused, AddProfile returns 0 and undoes both the profile row and the twenty
// key rows already written.
TEST_F(ProfileStoreTest, AProfileWhoseKeysCannotBeWrittenIsNotCreated) {
    // A trigger stands in for a disk that fills up after the twentieth key.
    ASSERT_EQ(db_.Execute("CREATE TRIGGER full BEFORE INSERT ON t_configdata "
                          "WHEN (SELECT count(*) FROM t_configdata) >= 20 "
                          "BEGIN SELECT RAISE(ABORT, 'full'); END"),
              SQLITE_OK);
    EXPECT_EQ(db_.AddProfile(ProfileInfo{.name = L"x"}), 0);
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_profile_data"), 0);
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_configdata"), 0);
    EXPECT_EQ(db_.CountProfiles(), 0);
}

}  // namespace
}  // namespace pellora
