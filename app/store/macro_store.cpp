// The macro library (one per database, not tied to a profile) and the steps of each macro.

#include <sqlite3.h>

#include "store/column_text.h"
#include "store/device_database.h"

namespace pellora {

namespace {

constexpr const char* kInsertMacroSql =
    "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) VALUES (?, "
    "?, ?, ?, ?);";
constexpr const char* kInsertStepSql =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) VALUES "
    "(?, ?, ?, ?, ?, ?);";

// Columns are read by position from SELECT *, in table order: 0 is the id, 1 the name, and 2 to 5
// the play and delay settings. Moving a column in t_macro_data shifts these indices.
void ReadMacro(SQLiteStatement& statement, MacroRecord& record) {
    record.id = statement.ColumnInt(0);
    record.name = WideColumn(statement, 1);
    record.play_type = statement.ColumnInt(2);
    record.play_times = statement.ColumnInt(3);
    record.delay_type = statement.ColumnInt(4);
    record.delay_time = statement.ColumnInt(5);
}

}  // namespace

// Returns the new row's id, or 0 when the insert fails. AddMacro and AddMacroRecord both land
// here, so a new id is always assigned and any record.id passed in is ignored.
int DeviceDatabase::InsertMacro(const std::wstring& name, int play_type, int play_times,
                                int delay_type, int delay_time) {
    std::lock_guard lock(mutex_);
    // This is a named local because BindText binds without copying: the UTF-8 bytes must stay
    // alive until the Step below has run.
    const std::string utf8 = DUI::WideToUtf8(name);
    SQLiteStatement statement;
    Prepare(statement, kInsertMacroSql);
    statement.BindText(1, utf8);
    statement.BindInt(2, play_type);
    statement.BindInt(3, play_times);
    statement.BindInt(4, delay_type);
    statement.BindInt(5, delay_time);
    if (!IsWriteDone(statement.Step())) {
        return 0;
    }
    // The rowid is read while mutex_ is still held, so no other insert through this object can
    // change the last rowid in between.
    return static_cast<int>(LastInsertRowId());
}

int DeviceDatabase::AddMacro(const std::wstring& name) {
    // A new macro repeats once and keeps the recorded delays.
    return InsertMacro(name, 0, 1, 1, 0);
}

int DeviceDatabase::AddMacroRecord(const MacroRecord& record) {
    return InsertMacro(record.name, record.play_type, record.play_times, record.delay_type,
                       record.delay_time);
}

bool DeviceDatabase::RenameMacro(int macro, const std::wstring& name) {
    std::lock_guard lock(mutex_);
    const std::string utf8 = DUI::WideToUtf8(name);
    SQLiteStatement statement;
    Prepare(statement, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?");
    statement.BindText(1, utf8);
    statement.BindInt(2, macro);
    return IsWriteDone(statement.Step());
}

// The row is picked by record.id, so the record must carry an id from GetMacro, ListMacros or an
// insert.
bool DeviceDatabase::UpdateMacro(const MacroRecord& record) {
    std::lock_guard lock(mutex_);
    const std::string utf8 = DUI::WideToUtf8(record.name);
    SQLiteStatement statement;
    Prepare(statement,
            "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, delay_type = "
            "?,delay_time = ? WHERE macro_id = ?");
    statement.BindText(1, utf8);
    statement.BindInt(2, record.play_type);
    statement.BindInt(3, record.play_times);
    statement.BindInt(4, record.delay_type);
    statement.BindInt(5, record.delay_time);
    statement.BindInt(6, record.id);
    return IsWriteDone(statement.Step());
}

bool DeviceDatabase::GetMacro(int macro, MacroRecord& record) {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    Prepare(statement, "SELECT * FROM t_macro_data WHERE macro_id = ?");
    statement.BindInt(1, macro);
    // On a miss or a failed step, record is left untouched, so callers must check the result
    // before using it.
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    ReadMacro(statement, record);
    return true;
}

int DeviceDatabase::ListMacros(MacroList& list) {
    std::lock_guard lock(mutex_);
    list.clear();
    SQLiteStatement statement;
    // There is no ORDER BY, so the order is SQLite's. A failed step ends the loop early, leaving a
    // partial list and count.
    Prepare(statement, "SELECT * FROM t_macro_data");
    while (statement.Step() == SQLITE_ROW) {
        auto record = std::make_unique<MacroRecord>();
        ReadMacro(statement, *record);
        list.push_back(std::move(record));
    }
    return static_cast<int>(list.size());
}

bool DeviceDatabase::DeleteMacro(int macro) {
    std::lock_guard lock(mutex_);
    // The macro and its steps go together: steps without their macro would be orphans.
    SQLiteSavepoint savepoint(this);
    if (!savepoint.Begin()) {
        return false;
    }
    SQLiteStatement statement;
    Prepare(statement, "DELETE FROM t_macro_data WHERE macro_id = ?");
    statement.BindInt(1, macro);
    if (!IsWriteDone(statement.Step())) {
        return false;  // keep the steps of a macro that is still there
    }
    // Prepare finalizes the previous statement itself, so one object serves both deletes in turn.
    Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macro);
    if (!IsWriteDone(statement.Step())) {
        return false;
    }
    // The statement is released before the savepoint, so no statement of this operation is still
    // open when RELEASE commits.
    statement.Finalize();
    return savepoint.Release();
}

// Takes no lock: its callers hold mutex_, and AddMacroSteps and ReplaceMacroSteps reuse one
// statement across rows. Fields map to columns as kind to type, position to record_index and
// timestamp to delay_time.
int DeviceDatabase::InsertMacroStep(SQLiteStatement& statement, const MacroStep& step) {
    const std::string desc = DUI::WideToUtf8(step.desc);
    Prepare(statement, kInsertStepSql);
    statement.BindInt(1, step.macro);
    statement.BindInt(2, step.kind);
    statement.BindInt(3, step.position);
    statement.BindText(4, desc);
    statement.BindInt(5, step.value);
    statement.BindInt(6, step.timestamp);
    if (!IsWriteDone(statement.Step())) {
        return 0;
    }
    return static_cast<int>(LastInsertRowId());
}

int DeviceDatabase::AddMacroStep(const MacroStep& step) {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    return InsertMacroStep(statement, step);
}

void DeviceDatabase::AddMacroSteps(std::vector<MacroStep> steps) {
    std::lock_guard lock(mutex_);
    // All rows share one transaction, so the batch is committed once instead of once per row.
    SQLiteAutoTransaction transaction(this);
    transaction.Begin();
    SQLiteStatement statement;
    for (const MacroStep& step : steps) {
        InsertMacroStep(statement, step);  // a failed row does not stop the others
    }
    statement.Finalize();
    transaction.End();
}

int DeviceDatabase::ListMacroSteps(int macro, MacroStepList& list) {
    std::lock_guard lock(mutex_);
    list.clear();
    SQLiteStatement statement;
    // record_index orders the steps for playback. Columns are again read by position, with column
    // 6, delay_time, going back into timestamp as InsertMacroStep wrote it.
    Prepare(statement, "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC");
    statement.BindInt(1, macro);
    while (statement.Step() == SQLITE_ROW) {
        auto step = std::make_unique<MacroStep>();
        step->id = statement.ColumnInt(0);
        step->macro = statement.ColumnInt(1);
        step->kind = statement.ColumnInt(2);
        step->position = statement.ColumnInt(3);
        step->desc = WideColumn(statement, 4);
        step->value = statement.ColumnInt(5);
        step->timestamp = statement.ColumnInt(6);
        list.push_back(std::move(step));
    }
    return static_cast<int>(list.size());
}

bool DeviceDatabase::DeleteMacroSteps(int macro) {
    std::lock_guard lock(mutex_);
    SQLiteStatement statement;
    Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macro);
    return IsWriteDone(statement.Step());
}

// Swaps a macro's steps atomically. For example, with three steps whose second insert fails, the
// loop stops at i = 1 and the rollback also restores the deleted steps.
bool DeviceDatabase::ReplaceMacroSteps(int macro, const std::vector<MacroStep>& steps) {
    std::lock_guard lock(mutex_);
    SQLiteAutoTransaction transaction(this);
    // BEGIN IMMEDIATE cannot nest, so this fails if a transaction is already open on the
    // connection, and nothing is changed.
    if (!transaction.Begin()) {
        return false;
    }
    bool ok = DeleteMacroSteps(macro);
    SQLiteStatement statement;
    for (std::size_t i = 0; ok && i < steps.size(); ++i) {
        MacroStep step = steps[i];
        // Each step is copied and tied to macro, so the caller's macro field is ignored.
        step.macro = macro;
        ok = InsertMacroStep(statement, step) > 0;
    }
    statement.Finalize();
    if (!ok || !transaction.End()) {
        transaction.Rollback();
        return false;
    }
    return true;
}

}  // namespace pellora
