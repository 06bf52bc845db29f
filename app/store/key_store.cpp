// Button assignments. A row exists only for a button whose function differs from the factory
// one; the program always works on layer 0.

#include <sqlite3.h>

#include "store/column_text.h"
#include "store/device_database.h"

namespace pellora {

namespace {

// GetKey, SetKeyDescription and ListKeys always filter on this layer. SaveKey uses the record's
// own layer, and DeleteKeys ignores layers. A row saved under another layer is therefore replaced
// and deleted here but never read back.
constexpr int kWorkingLayer = 0;

// Columns are read by position from a SELECT *, so indices 0 to 10 assume the table holds id first
// and then the ten columns SaveKey inserts, in that order. A change to the schema's column order
// shifts every field.
void ReadKey(SQLiteStatement& statement, KeyRecord& record) {
    record.id = statement.ColumnInt(0);
    record.profile = statement.ColumnInt(1);
    record.layer = statement.ColumnInt(2);
    record.key_code = statement.ColumnInt(3);
    record.layout_value = statement.ColumnInt(4);
    record.layout_desc = WideColumn(statement, 5);
    record.macro_type = statement.ColumnInt(6);
    record.macro_value = statement.ColumnInt(7);
    record.macro_value2 = statement.ColumnInt(8);
    record.macro_value3 = statement.ColumnInt(9);
    record.macro_desc = WideColumn(statement, 10);
}

}  // namespace

// Returns the new row id. It returns 0 both when the button goes back to its factory function and
// when any step fails.
int DeviceDatabase::SaveKey(const KeyRecord& record) {
    std::lock_guard lock(mutex_);
    // The old row goes only together with the new one taking its place.
    SQLiteSavepoint savepoint(this);
    if (!savepoint.Begin()) {
        return 0;
    }
    SQLiteStatement statement;
    Prepare(statement,
            "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
    statement.BindInt(1, record.profile);
    statement.BindInt(2, record.layer);
    statement.BindInt(3, record.key_code);
    if (!IsWriteDone(statement.Step())) {
        return 0;
    }
    // The statement is finalized before the same object is prepared again for the INSERT.
    statement.Finalize();
    // Only these two values decide a reset; macro_type and macro_value3 are not checked. For
    // example, macro_value 0, macro_value2 0 and macro_value3 5 still stores no row.
    if (record.macro_value == 0 && record.macro_value2 == 0) {
        savepoint.Release();
        return 0;  // back to the factory function: no row (LastError tells a failure apart)
    }
    // The UTF-8 copies are held in locals that live until the INSERT has stepped.
    const std::string layout_desc = DUI::WideToUtf8(record.layout_desc);
    const std::string macro_desc = DUI::WideToUtf8(record.macro_desc);
    Prepare(statement,
            "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, "
            "layout_desc, macro_type, macro_value, macro_value2, macro_value3, macro_desc) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    statement.BindInt(1, record.profile);
    statement.BindInt(2, record.layer);
    statement.BindInt(3, record.key_code);
    statement.BindInt(4, record.layout_value);
    statement.BindText(5, layout_desc);
    statement.BindInt(6, record.macro_type);
    statement.BindInt(7, record.macro_value);
    statement.BindInt(8, record.macro_value2);
    statement.BindInt(9, record.macro_value3);
    statement.BindText(10, macro_desc);
    if (!IsWriteDone(statement.Step())) {
        return 0;
    }
    // This is read before Finalize and Release while mutex_ is still held, so no other insert
    // through this store can come between and change the last row id.
    const int id = static_cast<int>(LastInsertRowId());
    statement.Finalize();
    // A release that fails makes the call return 0 even though the insert step succeeded.
    return savepoint.Release() ? id : 0;
}

// Returns false both for a button with no row (factory function) and for a failed query. In both
// cases record is left as it was.
bool DeviceDatabase::GetKey(int profile, int key_code, KeyRecord& record) {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    Prepare(statement,
            "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, kWorkingLayer);
    statement.BindInt(3, key_code);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    ReadKey(statement, record);
    return true;
}

// Also reports success when no row matches, such as a button at its factory function, because an
// UPDATE that touches nothing still ends with DONE.
bool DeviceDatabase::SetKeyDescription(int profile, int key_code, const std::wstring& description) {
    std::lock_guard lock(mutex_);
    const std::string utf8 = DUI::WideToUtf8(description);
    SQLiteStatement statement;
    Prepare(statement,
            "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? and "
            "key_code = ?");
    statement.BindText(1, utf8);
    statement.BindInt(2, profile);
    statement.BindInt(3, kWorkingLayer);
    statement.BindInt(4, key_code);
    return IsWriteDone(statement.Step());
}

// The loop stops at the first step that is not a row, so an error partway through returns only the
// rows read so far; the result always equals list.size().
int DeviceDatabase::ListKeys(int profile, KeyList& list) {
    std::lock_guard lock(mutex_);
    list.clear();
    SQLiteStatement statement;
    Prepare(statement, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, kWorkingLayer);
    while (statement.Step() == SQLITE_ROW) {
        auto record = std::make_unique<KeyRecord>();
        ReadKey(statement, *record);
        list.push_back(std::move(record));
    }
    return static_cast<int>(list.size());
}

// Removes the profile's rows on every layer, not only the working layer.
bool DeviceDatabase::DeleteKeys(int profile) {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    Prepare(statement, "DELETE FROM t_key_macro_data WHERE profile = ?");
    statement.BindInt(1, profile);
    return IsWriteDone(statement.Step());
}

}  // namespace pellora
