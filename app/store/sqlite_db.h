#pragma once
// Thin wrappers over SQLite's C interface. They never throw: every call returns the SQLite
// result code (or false / 0 / null), and calls on a closed connection or an empty statement
// return SQLITE_MISUSE (21) so that a store whose open failed degrades to empty answers.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pellora {

inline constexpr int kSqliteMisuse = 21;  // SQLITE_MISUSE

// How long a statement waits for another connection (the window, another pellora-cli) to finish
// its write before it gives up with "busy". Every write of this program lasts milliseconds.
inline constexpr int kDefaultBusyTimeoutMs = 5000;

// The last statement that failed on a connection: SQLite's extended result code and its message.
struct SQLiteFailure {
    int code = 0;  // 0: nothing failed yet
    std::string message;
};

class SQLiteDB;

class SQLiteStatement {
  public:
    SQLiteStatement() = default;
    virtual ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Text is bound without copying: the caller keeps the bytes alive until the last Step.
    int BindInt(int index, int value);
    int BindText(int index, const char* bytes, int length);
    int BindText(int index, const std::string& utf8) {
        return BindText(index, utf8.data(), static_cast<int>(utf8.size()));
    }
    int Step();
    int ColumnInt(int index);
    const char* ColumnText(int index);

    // Releases the prepared statement (to its connection's cache when it came from there);
    // true when there was none or it ended cleanly.
    bool Finalize();

    bool IsPrepared() const { return handle_ != nullptr; }
    bool IsDone() const { return done_ != 0; }

  private:
    friend class SQLiteDB;
    int done_ = 1;
    sqlite3_stmt* handle_ = nullptr;
    // The connection that prepared the statement, told about failed steps.
    SQLiteDB* owner_ = nullptr;
    // Set when the statement was lent by a connection's cache; it must not outlive that
    // connection object.
    SQLiteDB* lender_ = nullptr;
    std::string_view cache_key_;
};

class SQLiteDB {
  public:
    SQLiteDB() = default;
    virtual ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // The key is accepted for encrypted builds; a plain SQLite library is used, so a non-empty
    // key makes the open fail rather than silently store the data unencrypted.
    bool Open(const char* path, const std::string& key, int flags);
    bool Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // A negative length means the whole zero-terminated text.
    int Prepare(SQLiteStatement& statement, const char* sql, int length = -1);

    using RowCallback = int (*)(void* context, int columns, char** values, char** names);
    int Execute(const char* sql, RowCallback callback = nullptr, void* context = nullptr);

    std::int64_t LastInsertRowId() const;

    // Applies to the open connection and every later one.
    void SetBusyTimeout(int milliseconds);
    int BusyTimeout() const { return busy_timeout_ms_; }

    // True while a transaction (or savepoint) is open on the connection.
    bool InTransaction() const;

    // What went wrong last on this connection (a failed open, prepare, step or execute), kept
    // until the next failure or ClearFailure. Callers that report a failed write read it while
    // they hold whatever lock orders their operations.
    SQLiteFailure LastFailure() const;
    void ClearFailure();

    // Keeps finished statements for reuse by a later Prepare of the same SQL text, so a
    // store that prepares its statements for every operation does not parse them every time.
    // Off by default; the cache is emptied when the connection closes.
    void EnableStatementCache(bool enable);

  protected:
    sqlite3* handle() const { return handle_; }
    void NoteFailure(int code);
    void NoteFailure(int code, std::string message);

  private:
    friend class SQLiteStatement;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using StatementCache =
        std::unordered_map<std::string, std::vector<sqlite3_stmt*>, KeyHash, std::equal_to<>>;

    sqlite3_stmt* TakeCached(std::string_view sql, std::string_view& key);
    void ReturnToCache(std::string_view key, sqlite3_stmt* statement);
    void FinalizeCached();

    sqlite3* handle_ = nullptr;
    int busy_timeout_ms_ = kDefaultBusyTimeoutMs;
    mutable std::mutex failure_mutex_;
    SQLiteFailure failure_;
    bool cache_enabled_ = false;
    std::mutex cache_mutex_;
    StatementCache cache_;
};

// Groups several writes into one transaction; an open transaction is ended by the destructor.
// The transaction takes the write lock at Begin ("BEGIN IMMEDIATE"), so a transaction that reads
// before it writes can never be refused halfway because another connection wrote meanwhile.
class SQLiteAutoTransaction {
  public:
    explicit SQLiteAutoTransaction(SQLiteDB* database) : database_(database) {}
    virtual ~SQLiteAutoTransaction();
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;

    bool Begin();
    bool End();
    // Undoes everything since Begin; for callers that must not leave half a change behind.
    bool Rollback();
    bool IsActive() const { return active_ != 0; }

  private:
    SQLiteDB* database_ = nullptr;
    unsigned char active_ = 0;
};

// Several statements that must all happen or none, inside or outside a transaction: a savepoint
// nests in whatever transaction is open and is a transaction of its own otherwise. Rolled back
// by the destructor unless released.
class SQLiteSavepoint {
  public:
    explicit SQLiteSavepoint(SQLiteDB* database) : database_(database) {}
    ~SQLiteSavepoint();
    SQLiteSavepoint(const SQLiteSavepoint&) = delete;
    SQLiteSavepoint& operator=(const SQLiteSavepoint&) = delete;

    bool Begin();
    // Keeps the changes; false (and rolled back) when they could not be kept.
    bool Release();
    void Rollback();

  private:
    SQLiteDB* database_ = nullptr;
    bool active_ = false;
    bool outermost_ = false;
};

}  // namespace pellora
