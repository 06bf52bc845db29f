// Another program (the window beside pellora-cli, the sqlite3 shell) holds the database: the
// store waits for it, and when it has to give up it says so, never mistaking a locked database
// for an empty one.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "store/init_profiles.h"
#include "store_fixture.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// A connection of another program, holding the database in one of SQLite's lock modes.
class OtherProgram {
  public:
    // Opens its own connection and runs the given BEGIN statement at once, so the lock is held
    // from construction on; ok_ is true only if that statement succeeded, which each test asserts
    // before relying on the lock.
    OtherProgram(const fs::path& file, const char* begin) {
        sqlite3_open(file.c_str(), &db_);
        ok_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rolling back ends the open transaction and releases the lock before the connection closes,
    // so the lock lasts exactly as long as the object's scope.
    ~OtherProgram() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool ok() const { return ok_; }

  private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// Reads a single value on a separate read-only connection: the first column of the first row as an
// integer, or -1 when the statement cannot be prepared or yields no row.
int Rows(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

class ContentionTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Short, so that giving up does not cost the test the program's five seconds.
        db_.SetBusyTimeout(50);
    }
};

TEST_F(ContentionTest, EveryWriteUnderAHeldLockFailsAsBusyAndChangesNothing) {
    ASSERT_EQ(InitProfiles(db_, L"P", nullptr).current_profile, 1);
    const int macro = db_.AddMacro(L"m");
    ASSERT_GT(macro, 0);
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        {"SetConfigValue", [&] { return db_.SetConfigValue(1, L"dpi_index", L"3"); }},
        {"RenameProfile", [&] { return db_.RenameProfile(1, L"new"); }},
        {"SetActiveProfile", [&] { return db_.SetActiveProfile(2); }},
        {"AddProfile", [&] { return db_.AddProfile(ProfileInfo{.name = L"x"}) > 0; }},
        {"SaveKey", [&] { return db_.SaveKey(KeyRecord{.profile = 1, .macro_value = 5}) > 0; }},
        {"AddMacro", [&] { return db_.AddMacro(L"n") > 0; }},
        {"DeleteMacro", [&] { return db_.DeleteMacro(macro); }},
        {"ReplaceMacroSteps", [&] { return db_.ReplaceMacroSteps(macro, {MacroStep{}}); }},
    };
    // Each lock mode gets its own OtherProgram, destroyed at the end of the iteration. BEGIN
    // IMMEDIATE still lets others read, while the next test expects reads to fail under BEGIN
    // EXCLUSIVE. The writes must be refused under both.
    for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        OtherProgram other(DbFile(), lock);
        ASSERT_TRUE(other.ok());
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(lock) + " " + w.name);
            EXPECT_FALSE(w.write());
            const StoreError error = db_.LastError();
            // Each refused write must leave a busy failure with the message the user sees; the
            // detail is printed only when the kind differs.
            EXPECT_EQ(error.kind, StoreFailure::kBusy) << error.detail;
            EXPECT_EQ(error.Describe(), "the database is locked by another program");
        }
    }
    // Nothing of the refused writes arrived, and the database works again.
    std::wstring value;
    // Reads now show the state InitProfiles left: dpi_index still 1 rather than the refused 3,
    // four profiles rather than five, and profile 1 active instead of 2.
    ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_index", value));
    EXPECT_EQ(value, L"1");
    EXPECT_EQ(db_.CountProfiles(), 4);
    EXPECT_EQ(db_.GetActiveProfile(), 1);
    EXPECT_TRUE(db_.SetConfigValue(1, L"dpi_index", L"3"));
}

TEST_F(ContentionTest, ALockedDatabaseIsNeverTakenForOneWithoutProfiles) {
    ASSERT_EQ(InitProfiles(db_, L"P", nullptr).current_profile, 1);
    {
        OtherProgram other(DbFile(), "BEGIN EXCLUSIVE");
        ASSERT_TRUE(other.ok());
        // A read blocked by the exclusive lock reports -1, distinct from the 0 that would mean a
        // database without profiles.
        EXPECT_EQ(db_.CountProfiles(), -1);
        int created = 0;
        // The callback counts created profiles; it must stay at 0 while the result reports failure
        // with no current profile.
        const InitProfilesResult result = InitProfiles(db_, L"P", [&](int) { ++created; });
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.current_profile, 0);
        EXPECT_EQ(created, 0);
        EXPECT_EQ(db_.LastError().kind, StoreFailure::kBusy);
    }
    // With the lock gone, a separate connection still finds the original four profiles, and the
    // store initialises normally again.
    EXPECT_EQ(Rows(DbFile(), "SELECT count(*) FROM t_profile_data"), 4);
    EXPECT_EQ(InitProfiles(db_, L"P", nullptr).current_profile, 1);
}

TEST_F(ContentionTest, FirstRunUnderAHeldWriteLockCreatesNothing) {
    // Under a write lock, reads still succeed, so the store sees zero profiles and tries to create
    // them; that attempt must fail as a whole and leave the count at 0.
    OtherProgram other(DbFile(), "BEGIN IMMEDIATE");
    ASSERT_TRUE(other.ok());
    const InitProfilesResult result = InitProfiles(db_, L"P", nullptr);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(db_.CountProfiles(), 0);
}

// Two programs open a new database at the same moment: one creates the profiles, the other
// waits and finds them.
TEST(StoreFirstRun, TwoProgramsStartingTogetherCreateOneSetOfProfiles) {
    testing::TempDir dir("pellora-store");
    fs::create_directories(dir.path() / "db");
    constexpr int kPrograms = 6;
    std::vector<std::thread> programs;
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    for (int n = 0; n < kPrograms; ++n) {
        programs.emplace_back([&] {
            DeviceDatabase db;
            // Each thread has its own DeviceDatabase, so they contend through SQLite's file locks
            // like separate programs; spinning until all six exist makes them open the new file at
            // nearly the same moment.
            ++ready;
            while (ready.load() < kPrograms) {
                std::this_thread::yield();
            }
            // A thread fails if it cannot open the file or ends without a current profile; the
            // callback writes dpi_count through that thread's own connection for each profile it
            // creates.
            if (!db.OpenForDevice(dir.path(), L"M1") || InitProfiles(db, L"P", [&](int id) {
                                                            db.SetConfigValue(id, L"dpi_count",
                                                                              L"4");
                                                        }).current_profile < 1) {
                ++failed;
            }
        });
    }
    for (std::thread& t : programs) {
        t.join();
    }
    const fs::path file = dir.path() / "db" / "M1_data.db";
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(Rows(file, "SELECT count(*) FROM t_profile_data"), 4);
    EXPECT_EQ(Rows(file, "SELECT count(*) FROM t_profile_data WHERE status = 1"), 1);
    EXPECT_EQ(Rows(file, "SELECT count(*) FROM t_configdata"), 160);
    // Four dpi_count rows of value 4, one per profile, show that the creating thread's callback
    // ran for each profile of the single set.
    EXPECT_EQ(Rows(file,
                   "SELECT count(*) FROM t_configdata WHERE key = 'dpi_count' AND "
                   "value = '4'"),
              4);
}

TEST_F(ContentionTest, AReadOnlyDatabaseSaysSo) {
    // The store's connection is closed first so that it reopens the file after its rights are cut
    // to owner-read.
    db_.Close();
    fs::permissions(DbFile(), fs::perms::owner_read);
    // When the process can still write (as with superuser rights), the rights are restored and the
    // test is skipped instead of failing.
    if (access(DbFile().c_str(), W_OK) == 0) {
        fs::permissions(DbFile(), fs::perms::owner_read | fs::perms::owner_write);
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    // Opening a read-only file is expected to succeed; only the first write fails, and as
    // kReadOnly rather than kBusy.
    ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
    EXPECT_FALSE(db_.AddMacro(L"m") > 0);
    EXPECT_EQ(db_.LastError().kind, StoreFailure::kReadOnly);
    fs::permissions(DbFile(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace pellora
