// Profiles and their configuration keys.

#include <sqlite3.h>

#include "base/text.h"
#include "store/column_text.h"
#include "store/default_config.h"
#include "store/device_database.h"

namespace pellora {

// Returns the new profile's id, or 0 on any failure. On an early return after Begin, the
// savepoint's destructor, which runs after the statement's, undoes the insert. The new row starts
// with status 0, so it is not active.
int DeviceDatabase::AddProfile(const ProfileInfo& profile) {
    std::lock_guard lock(mutex_);
    const std::string name = DUI::WideToUtf8(profile.name);
    // These are named locals because BindText binds without copying; both must outlive the Step
    // that inserts them.
    const std::string app = DUI::WideToUtf8(profile.app);
    // The profile and its keys come together or not at all: a profile without some of its
    // keys could never store them (SetConfigValue only updates), and keys written for a
    // profile that failed to appear would belong to nobody.
    SQLiteSavepoint savepoint(this);
    if (!savepoint.Begin()) {
        return 0;
    }
    SQLiteStatement statement;
    Prepare(statement, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);");
    statement.BindText(1, name);
    statement.BindInt(2, 0);
    statement.BindText(3, app);
    statement.BindInt(4, 0);
    if (!IsWriteDone(statement.Step())) {
        return 0;
    }
    // The id is read right after the insert, because the default-config inserts that follow each
    // change the last rowid.
    const int id = static_cast<int>(LastInsertRowId());
    // The statement is released so none of this call's statements is left open during the commit.
    statement.Finalize();
    // WriteDefaultConfig locks mutex_ again on this thread, so this works only if that lock can be
    // taken twice by one thread.
    if (!WriteDefaultConfig(id) || !savepoint.Release()) {
        return 0;
    }
    return id;
}

bool DeviceDatabase::RenameProfile(int profile, const std::wstring& name) {
    std::lock_guard lock(mutex_);
    const std::string utf8 = DUI::WideToUtf8(name);
    SQLiteStatement statement;
    Prepare(statement, "UPDATE t_profile_data SET name = ? WHERE profile = ?");
    statement.BindText(1, utf8);
    statement.BindInt(2, profile);
    return IsWriteDone(statement.Step());
}

// The name is cleared first, so a missing profile leaves name empty as well as returning false.
bool DeviceDatabase::GetProfileName(int profile, std::wstring& name) {
    std::lock_guard lock(mutex_);
    name.clear();
    SQLiteStatement statement;
    Prepare(statement, "SELECT name FROM t_profile_data WHERE profile = ?");
    statement.BindInt(1, profile);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    name = WideColumn(statement, 0);
    return true;
}

// Columns are read by position from SELECT *: 0 id, 1 name, 2 status, 3 app, 4 type. No ORDER BY
// fixes the order of the rows.
int DeviceDatabase::ListProfiles(ProfileList& list) {
    std::lock_guard lock(mutex_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, "SELECT * FROM t_profile_data");
    while (statement.Step() == SQLITE_ROW) {
        auto info = std::make_unique<ProfileInfo>();
        info->id = statement.ColumnInt(0);
        info->name = WideColumn(statement, 1);
        info->status = statement.ColumnInt(2);
        info->app = WideColumn(statement, 3);
        info->type = statement.ColumnInt(4);
        list.push_back(std::move(info));
    }
    return static_cast<int>(list.size());
}

int DeviceDatabase::CountProfiles() {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    Prepare(statement, "SELECT count(*) FROM t_profile_data");
    if (statement.Step() != SQLITE_ROW) {
        // -1 tells a failed query apart from a table with no profiles.
        return -1;
    }
    return statement.ColumnInt(0);
}

bool DeviceDatabase::SetActiveProfile(int profile) {
    std::lock_guard lock(mutex_);
    // Both updates or neither: half of it leaves no profile active, or two.
    SQLiteSavepoint savepoint(this);
    if (!savepoint.Begin()) {
        return false;
    }
    SQLiteStatement statement;
    // Every row's status is cleared first, so only rows with the chosen profile id end up at 1.
    Prepare(statement, "UPDATE t_profile_data SET status = ?");
    statement.BindInt(1, 0);
    if (!IsWriteDone(statement.Step())) {
        return false;
    }
    Prepare(statement, "UPDATE t_profile_data SET status = ? WHERE profile = ?");
    statement.BindInt(1, 1);
    statement.BindInt(2, profile);
    if (!IsWriteDone(statement.Step())) {
        return false;
    }
    statement.Finalize();
    return savepoint.Release();
}

int DeviceDatabase::GetActiveProfile() {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    Prepare(statement, "SELECT profile FROM t_profile_data WHERE status = ?");
    statement.BindInt(1, 1);
    if (statement.Step() != SQLITE_ROW) {
        // Returns 0 when no profile has status 1 or the query fails; if several do, SQLite's first
        // row wins.
        return 0;
    }
    return statement.ColumnInt(0);
}

bool DeviceDatabase::SetConfigValue(int profile, const std::wstring& key,
                                    const std::wstring& value) {
    std::lock_guard lock(mutex_);
    const std::string key_utf8 = DUI::WideToUtf8(key);
    const std::string value_utf8 = DUI::WideToUtf8(value);
    SQLiteStatement statement;
    // Only rewrites an existing row; a key missing for this profile is not created.
    Prepare(statement, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?");
    statement.BindText(1, value_utf8);
    statement.BindInt(2, profile);
    statement.BindText(3, key_utf8);
    return IsWriteDone(statement.Step());
}

bool DeviceDatabase::GetConfigValue(int profile, const std::wstring& key, std::wstring& value) {
    std::lock_guard lock(mutex_);
    // The value is cleared first, so a miss leaves value empty.
    value.clear();
    const std::string key_utf8 = DUI::WideToUtf8(key);
    SQLiteStatement statement;
    Prepare(statement, "SELECT value FROM t_configdata WHERE profile = ? and key = ?");
    statement.BindInt(1, profile);
    statement.BindText(2, key_utf8);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    value = WideColumn(statement, 0);
    return true;
}

bool DeviceDatabase::WriteDefaultConfig(int profile) {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    bool all_written = true;
    for (const DefaultConfigEntry& entry : kDefaultConfig) {
        Prepare(statement, "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);");
        statement.BindInt(1, profile);
        statement.BindText(2, entry.key, -1);
        // Length -1 makes SQLite read each text up to its zero terminator.
        statement.BindText(3, entry.value, -1);
        // Step is written before && all_written, so every entry is still inserted after an earlier
        // one fails; the result is false if any failed.
        all_written = IsWriteDone(statement.Step()) && all_written;
    }
    return all_written;
}

}  // namespace pellora
