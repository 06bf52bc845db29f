/*
 * Tests DeviceDatabase, which OpenForDevice binds to the file <folder>/db/<key>_data.db: a missing
 * or empty file gets the full schema, an existing one is used unchanged, and a damaged file or
 * unusable key is refused, with State() telling which case happened. A refused key or damaged file
 * leaves the store closed, and every operation on a closed store answers with 0, false or an empty
 * result. Column reads the file through its own read-only SQLite connection, so the checks see
 * what reached disk rather than what the store reports.
 */
#include "store/device_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/schema.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

using testing::TempDir;

// Returns the first column of every row as text; NULL values become empty strings, and a failed
// open or prepare yields an empty vector.
std::vector<std::string> Column(const fs::path& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(st, 0);
                rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
        }
        // Finalizing and closing also run after a failed prepare or open; SQLite accepts a null
        // handle in both calls.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

class DeviceDatabaseTest : public ::testing::Test {
  protected:
    // The store does not create the db folder itself (see
    // MissingDbFolderFailsWithoutCreatingAnything), so each test makes it first.
    void SetUp() override { fs::create_directories(dir_.path() / "db"); }
    // For key M800 this is <temp>/db/M800_data.db.
    fs::path DbFile(const std::string& key) const {
        return dir_.path() / "db" / (key + "_data.db");
    }
    TempDir dir_{"pellora-store"};
    DeviceDatabase db_;
};

TEST_F(DeviceDatabaseTest, MissingFileIsCreatedWithTheFifteenSchemaObjectsInOrder) {
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M800"));
    EXPECT_TRUE(db_.IsOpened());
    EXPECT_EQ(db_.State(), StoreState::kCreated);
    EXPECT_EQ(db_.Path(), DbFile("M800").string());
    db_.Close();

    // Ordered by rowid, the names give creation order: t_configdata, then seven tables each
    // followed by its index, 15 objects in all; SQLite's own sqlite_ objects are left out.
    const std::vector<std::string> names =
        Column(DbFile("M800"),
               "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
               "ORDER BY rowid");
    EXPECT_EQ(names, (std::vector<std::string>{"t_configdata", "t_profile_data", "profileindex",
                                               "t_key_macro_data", "keyindex", "t_key_otherdata",
                                               "otheridindex", "t_macro_data", "macroidindex",
                                               "t_macrorecord", "macrorecordindex", "t_light_data",
                                               "lightindex", "t_key_light_data", "keylightindex"}));
    // "SELECT *" readers depend on the column order.
    EXPECT_EQ(Column(DbFile("M800"), "SELECT name FROM pragma_table_info('t_macrorecord')"),
              (std::vector<std::string>{"record_id", "macro_id", "type", "record_index", "desc",
                                        "value", "delay_time"}));
    // Column reads the count as text, so 19 columns compare as the string "19".
    EXPECT_EQ(Column(DbFile("M800"), "SELECT count(*) FROM pragma_table_info('t_light_data')"),
              std::vector<std::string>{"19"});
}

TEST_F(DeviceDatabaseTest, ExistingFileIsOpenedAsItIsWithoutRunningTheSchema) {
    // An older file with only one of the tables is used unchanged; a file without any table
    // (an empty one, as a crash during its creation leaves it) is created like a new one.
    {
        // A raw connection builds a file holding only t_profile_data, bypassing the store.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(DbFile("Old").c_str(), &raw), SQLITE_OK);
        sqlite3_exec(raw,
                     "CREATE TABLE t_profile_data(profile INTEGER PRIMARY KEY, name TEXT, "
                     "status INTEGER, app TEXT, type INTEGER)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    ASSERT_TRUE(testing::WriteFile(DbFile("Empty"), ""));

    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"Old"));
    EXPECT_EQ(db_.State(), StoreState::kOpen);
    // Without t_configdata a profile could never hold its keys: none is created.
    EXPECT_EQ(db_.AddProfile(ProfileInfo{.name = L"P"}), 0);
    std::wstring value;
    EXPECT_FALSE(db_.GetConfigValue(1, L"dpi_index", value));
    db_.Close();
    // One schema object and no rows afterwards: the store added no tables to the old file, and the
    // refused AddProfile wrote nothing.
    EXPECT_EQ(Column(DbFile("Old"), "SELECT count(*) FROM sqlite_master"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Column(DbFile("Old"), "SELECT count(*) FROM t_profile_data"),
              std::vector<std::string>{"0"});

    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"Empty"));
    EXPECT_EQ(db_.State(), StoreState::kCreated);
    // The recreated file numbers its first profile 1, and its 8 tables match the full schema of
    // the first test.
    EXPECT_EQ(db_.AddProfile(ProfileInfo{}), 1);
    db_.Close();
    EXPECT_EQ(Column(DbFile("Empty"),
                     "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                     "name NOT LIKE 'sqlite_%'"),
              std::vector<std::string>{"8"});
}

TEST_F(DeviceDatabaseTest, OpeningTheOpenFileAgainKeepsTheConnection) {
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
    // A temporary table lives only as long as its connection.
    ASSERT_EQ(db_.Execute("CREATE TEMP TABLE marker(x)"), SQLITE_OK);
    // The second open returns true and the marker is still visible, which holds only if the
    // connection was kept.
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
    EXPECT_EQ(db_.Execute("SELECT * FROM marker"), SQLITE_OK);
}

TEST_F(DeviceDatabaseTest, EachModelKeepsItsOwnFileEvenWhenTheCallerForgetsToClose) {
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
    ASSERT_EQ(db_.AddProfile(ProfileInfo{.name = L"one"}), 1);
    // No Close in between: the second model must not write into the first model's file.
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M2"));
    // Both ids are 1 because each model's file numbers its profiles separately.
    ASSERT_EQ(db_.AddProfile(ProfileInfo{.name = L"two"}), 1);
    db_.Close();
    EXPECT_EQ(Column(DbFile("M1"), "SELECT name FROM t_profile_data"),
              std::vector<std::string>{"one"});
    EXPECT_EQ(Column(DbFile("M2"), "SELECT name FROM t_profile_data"),
              std::vector<std::string>{"two"});
}

TEST_F(DeviceDatabaseTest, KeysThatCannotNameAFileInsideDbOpenNothing) {
    // An empty key counts as an unknown model; separators, parent references, absolute paths,
    // backslashes, an embedded NUL (built with an explicit length of 3) and a line break each
    // count as unsafe.
    const std::pair<std::wstring, StoreState> cases[] = {
        {L"", StoreState::kUnknownModel},
        {L"../x", StoreState::kUnsafeKey},
        {L"a/b", StoreState::kUnsafeKey},
        {L"/tmp/abs", StoreState::kUnsafeKey},
        {L"..\\x", StoreState::kUnsafeKey},
        {std::wstring(L"a\0b", 3), StoreState::kUnsafeKey},
        {L"line\nbreak", StoreState::kUnsafeKey},
    };
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
    for (const auto& [key, state] : cases) {
        // The wide key is narrowed character by character only for the trace output.
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        EXPECT_FALSE(db_.OpenForDevice(dir_.path(), key));
        EXPECT_EQ(db_.State(), state);
        // The previous model's file is closed too, so no page writes into it by mistake.
        EXPECT_FALSE(db_.IsOpen());
        EXPECT_EQ(db_.AddMacro(L"m"), 0);
    }
    std::vector<std::string> files;
    // Walking the whole temporary folder shows that no refused key created a file or folder
    // anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
        files.push_back(entry.path().lexically_relative(dir_.path()).string());
    }
    EXPECT_EQ(files, (std::vector<std::string>{"db", "db/M1_data.db"}));
}

TEST_F(DeviceDatabaseTest, DamagedFileIsNeverUsedNorReplaced) {
    // Two damaged files: 4096 repeated bytes that are no database at all, and the 16-byte SQLite
    // header string followed by two bytes and nothing more.
    const std::string garbage(4096, '\x5a');
    const std::string truncated_header = std::string("SQLite format 3\0", 16) + "\x10\x00";
    for (const std::string& bytes : {garbage, truncated_header}) {
        ASSERT_TRUE(testing::WriteFile(DbFile("Bad"), bytes));
        EXPECT_FALSE(db_.OpenForDevice(dir_.path(), L"Bad"));
        EXPECT_EQ(db_.State(), StoreState::kDamaged);
        EXPECT_FALSE(db_.IsOpened());
        EXPECT_EQ(db_.AddProfile(ProfileInfo{.name = L"x"}), 0);
        EXPECT_FALSE(db_.OpenForDevice(dir_.path(), L"Bad"));  // still refused, still intact
        // The bytes must be unchanged after two refused opens and a refused write, so the store
        // neither repairs nor recreates a damaged file.
        EXPECT_EQ(testing::ReadFile(DbFile("Bad")), bytes);
    }
}

TEST_F(DeviceDatabaseTest, MissingDbFolderFailsWithoutCreatingAnything) {
    TempDir other("pellora-store");
    // This second temporary folder has no db subfolder; the open must fail without creating one.
    EXPECT_FALSE(db_.OpenForDevice(other.path(), L"M1"));
    EXPECT_EQ(db_.State(), StoreState::kOpenFailed);
    EXPECT_FALSE(fs::exists(other.path() / "db"));
    std::wstring name;
    EXPECT_FALSE(db_.GetProfileName(1, name));
}

TEST_F(DeviceDatabaseTest, ReadOnlyFolderFailsQuietly) {
    // Read and execute without write let the store look into db but not create a file there.
    fs::permissions(dir_.path() / "db", fs::perms::owner_read | fs::perms::owner_exec);
    // Where write access is still granted (as for the superuser), the rights are restored and the
    // test is skipped.
    if (access((dir_.path() / "db").c_str(), W_OK) == 0) {
        fs::permissions(dir_.path() / "db", fs::perms::owner_all);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(db_.OpenForDevice(dir_.path(), L"M1"));
    EXPECT_EQ(db_.State(), StoreState::kOpenFailed);
    fs::permissions(dir_.path() / "db", fs::perms::owner_all);
}

TEST_F(DeviceDatabaseTest, VeryLongKeyFailsToOpenInsteadOfCrashing) {
    // A 400-character key holds nothing unsafe, so it passes the key check and fails only at
    // opening, as kOpenFailed rather than kUnsafeKey.
    EXPECT_FALSE(db_.OpenForDevice(dir_.path(), std::wstring(400, L'k')));
    EXPECT_EQ(db_.State(), StoreState::kOpenFailed);
}

// A default-constructed store is never opened; each call must answer 0, false or empty and clear
// its output arguments, as the stale text and the prefilled profile list show.
TEST(DeviceDatabaseClosed, EveryOperationAnswersEmpty) {
    DeviceDatabase db;
    std::wstring text = L"stale";
    ProfileList profiles;
    profiles.push_back(std::make_unique<ProfileInfo>());
    KeyList keys;
    LightList lights;
    MacroList macros;
    MacroStepList steps;
    KeyRecord key;
    LightRecord light;
    MacroRecord macro;

    EXPECT_EQ(db.AddProfile(ProfileInfo{.name = L"x"}), 0);
    EXPECT_FALSE(db.RenameProfile(1, L"x"));
    EXPECT_FALSE(db.GetProfileName(1, text));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(db.ListProfiles(profiles), 0);
    EXPECT_TRUE(profiles.empty());
    EXPECT_FALSE(db.SetActiveProfile(1));
    EXPECT_EQ(db.GetActiveProfile(), 0);
    EXPECT_FALSE(db.SetConfigValue(1, L"dpi_index", L"2"));
    text = L"stale";
    EXPECT_FALSE(db.GetConfigValue(1, L"dpi_index", text));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(db.SaveKey(KeyRecord{.macro_value = 1}), 0);
    EXPECT_FALSE(db.GetKey(1, 1, key));
    EXPECT_FALSE(db.SetKeyDescription(1, 1, L"x"));
    EXPECT_EQ(db.ListKeys(1, keys), 0);
    EXPECT_FALSE(db.DeleteKeys(1));
    EXPECT_EQ(db.CountLights(1), 0);
    EXPECT_FALSE(db.DeleteLights(1));
    EXPECT_EQ(db.AddLight(light), 0);
    EXPECT_FALSE(db.UpdateLight(1, light));
    EXPECT_FALSE(db.SetActiveLightMode(1, 1));
    EXPECT_EQ(db.GetActiveLightMode(1), 0);
    EXPECT_FALSE(db.GetLight(1, 1, light));
    EXPECT_EQ(db.ListLights(1, lights), 0);
    EXPECT_EQ(db.AddMacro(L"m"), 0);
    EXPECT_EQ(db.AddMacroRecord(macro), 0);
    EXPECT_FALSE(db.RenameMacro(1, L"m"));
    EXPECT_FALSE(db.UpdateMacro(macro));
    EXPECT_FALSE(db.GetMacro(1, macro));
    EXPECT_EQ(db.ListMacros(macros), 0);
    EXPECT_FALSE(db.DeleteMacro(1));
    EXPECT_EQ(db.AddMacroStep(MacroStep{}), 0);
    // These calls have no result to check; they are made only to show that a closed store accepts
    // them.
    db.AddMacroSteps({MacroStep{}, MacroStep{}});
    EXPECT_EQ(db.ListMacroSteps(1, steps), 0);
    EXPECT_FALSE(db.DeleteMacroSteps(1));
    db.WriteDefaultConfig(1);
}

TEST(DeviceDatabaseInstance, IsOneObjectForEveryCaller) {
    // Two calls yield the same address, so Instance hands out one shared object.
    EXPECT_EQ(&DeviceDatabase::Instance(), &DeviceDatabase::Instance());
}

}  // namespace
}  // namespace pellora
