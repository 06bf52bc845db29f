#include "store/device_database.h"

#include <sqlite3.h>

#include <system_error>

#include "base/text.h"
#include "platform/trace.h"
#include "store/crash_point.h"
#include "store/schema.h"

namespace fs = std::filesystem;

namespace pellora {

namespace {

constexpr int kOpenExistingFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kCreateFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

bool KeyCanNameAFile(const std::wstring& key) {
    for (wchar_t c : key) {
        // A separator would let a catalogue entry put the database anywhere on disk.
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// An existing file must be a readable SQLite database before the store uses it; anything
// else is left exactly as it is so the user can still rescue it.
enum class FileCheck { kUsable, kDamaged };

FileCheck CheckDatabase(SQLiteDB& db) {
    SQLiteStatement check;
    int rc = db.Prepare(check, "PRAGMA quick_check");
    if (rc == SQLITE_OK) {
        rc = check.Step();
    }
    const int primary = rc & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        return FileCheck::kDamaged;
    }
    if (rc == SQLITE_ROW) {
        const char* verdict = check.ColumnText(0);
        if (verdict == nullptr || std::string(verdict) != "ok") {
            return FileCheck::kDamaged;
        }
    }
    // Busy (another program holds a lock) or other transient errors are not damage: keep the
    // connection; operations fail until the lock is gone.
    return FileCheck::kUsable;
}

StoreFailure Classify(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFailure::kBusy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:  // a write that cannot create its journal beside the file
            return StoreFailure::kReadOnly;
        case SQLITE_FULL:
            return StoreFailure::kFull;
        case SQLITE_MISUSE:
            return StoreFailure::kNotOpen;
        default:
            return StoreFailure::kOther;
    }
}

}  // namespace

std::string StoreError::Describe() const {
    switch (kind) {
        case StoreFailure::kNone:
            return "no error";
        case StoreFailure::kNotOpen:
            return "the database is not open";
        case StoreFailure::kBusy:
            return "the database is locked by another program";
        case StoreFailure::kReadOnly:
            return "the database or its folder is read-only";
        case StoreFailure::kFull:
            return "the disk is full";
        case StoreFailure::kOther:
            break;
    }
    return detail.empty() ? std::string("unknown database error") : detail;
}

namespace {

// Tables (and indexes) in the file; -1 when it cannot be read.
int CountSchemaObjects(SQLiteDB& db) {
    SQLiteStatement statement;
    db.Prepare(statement, "SELECT count(*) FROM sqlite_master");
    if (statement.Step() != SQLITE_ROW) {
        return -1;
    }
    return statement.ColumnInt(0);
}

}  // namespace

bool IsWriteDone(int step_result) {
    return step_result == SQLITE_OK || step_result == SQLITE_ROW || step_result == SQLITE_DONE;
}

DeviceDatabase& DeviceDatabase::Instance() {
    static DeviceDatabase instance;
    return instance;
}

DeviceDatabase::~DeviceDatabase() {
    std::lock_guard lock(mutex_);
    SQLiteDB::Close();
}

fs::path DeviceDatabase::FileNameForKey(const std::wstring& device_key) {
    if (device_key.empty() || !KeyCanNameAFile(device_key)) {
        return {};
    }
    return fs::path(DUI::WideToUtf8(device_key) + "_data.db");
}

bool DeviceDatabase::OpenForDevice(const fs::path& data_dir, const std::wstring& device_key) {
    std::lock_guard lock(mutex_);
    const fs::path name = FileNameForKey(device_key);
    if (name.empty()) {
        // The settings of one model must never land in another model's file or outside db/.
        SQLiteDB::Close();
        opened_ = false;
        path_.clear();
        state_ = device_key.empty() ? StoreState::kUnknownModel : StoreState::kUnsafeKey;
        Trace(kTraceWarning, "store: %s device key '%s', no database opened",
              device_key.empty() ? "unknown model, empty" : "unsafe",
              DUI::WideToUtf8(device_key).c_str());
        return false;
    }

    const std::string path = (data_dir / "db" / name).string();
    const bool same_file = IsOpen() && path == path_;
    if (IsOpen() && !same_file) {
        SQLiteDB::Close();  // the caller forgot to close the previous model's file
    }
    path_ = path;

    std::error_code error;
    bool result = false;
    if (fs::exists(path_, error)) {
        result = same_file ? true : OpenExisting();
    } else {
        result = CreateSchema();
    }
    opened_ = result;
    return result;
}

bool DeviceDatabase::OpenExisting() {
    if (!Open(path_.c_str(), open_key_, kOpenExistingFlags)) {
        state_ = StoreState::kOpenFailed;
        Trace(kTraceError, "store: cannot open %s", path_.c_str());
        return false;
    }
    if (CheckDatabase(*this) == FileCheck::kDamaged) {
        SQLiteDB::Close();
        state_ = StoreState::kDamaged;
        Trace(kTraceError, "store: %s is not a readable settings database; left untouched",
              path_.c_str());
        return false;
    }
    state_ = StoreState::kOpen;
    return EnsureSchema();
}

bool DeviceDatabase::EnsureSchema() {
    int objects = CountSchemaObjects(*this);
    if (objects > 0) {
        return true;  // a file with tables is used as it is, never altered or upgraded
    }
    if (objects == 0) {
        SQLiteAutoTransaction transaction(this);
        bool ok = transaction.Begin();
        // Another program may have created the tables while this one waited for the lock.
        objects = ok ? CountSchemaObjects(*this) : -1;
        if (objects == 0) {
            for (const char* statement : kSchemaStatements) {
                ok = Execute(statement) == SQLITE_OK && ok;
            }
            CrashPoint("schema");
            ok = ok && transaction.End();
            if (ok) {
                state_ = StoreState::kCreated;
            }
        }
        if (ok && objects >= 0) {
            return true;
        }
        if (transaction.IsActive()) {
            transaction.Rollback();
        }
    }
    // Closed again: a store that cannot be read must never look like an empty one.
    const SQLiteFailure failure = LastFailure();
    SQLiteDB::Close();
    NoteFailure(failure.code, failure.message);
    state_ = StoreState::kOpenFailed;
    Trace(kTraceError, "store: cannot prepare %s: %s", path_.c_str(), failure.message.c_str());
    return false;
}

bool DeviceDatabase::CreateSchema() {
    std::lock_guard lock(mutex_);
    if (IsOpen()) {
        return true;
    }
    if (!Open(path_.c_str(), open_key_, kCreateFlags)) {
        state_ = StoreState::kOpenFailed;
        Trace(kTraceError, "store: cannot create %s", path_.c_str());
        return false;
    }
    // The schema goes in as one transaction: a crash or a failure leaves a file without tables,
    // which the next start treats as new. Nothing is deleted, since a second program may
    // already be using the file this one created.
    state_ = StoreState::kOpen;
    return EnsureSchema();
}

bool DeviceDatabase::Close() {
    std::lock_guard lock(mutex_);
    const bool closed = SQLiteDB::Close();
    if (closed) {
        opened_ = false;
        state_ = StoreState::kClosed;
    }
    return closed;
}

bool DeviceDatabase::IsOpened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

StoreState DeviceDatabase::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

StoreError DeviceDatabase::LastError() const {
    std::lock_guard lock(mutex_);
    const SQLiteFailure failure = LastFailure();
    StoreError error;
    error.detail = failure.message;
    if (failure.code != 0) {
        error.kind = Classify(failure.code);
    } else if (!IsOpen()) {
        error.kind = StoreFailure::kNotOpen;
    }
    return error;
}

std::string DeviceDatabase::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

}  // namespace pellora
