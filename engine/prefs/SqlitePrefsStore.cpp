/*
 * Keeps preferences in an SQLite file, with a full copy in cache_ that answers the reads. Open
 * calls Connect, which checks the file, creates or verifies the tables, prepares the insert
 * statements and loads the cache; an unusable file is moved aside and Connect tried once more.
 * Changes go to the cache first and then straight to the file. A null db_ marks a store that works
 * from memory alone.
 */
#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace isles {
namespace {

namespace fs = std::filesystem;

// One transaction, so a crash leaves either no tables or all three. That matters because Connect
// accepts a file with tables only when all of ours are there.
constexpr const char* kSchema =
    "BEGIN;"
    "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    // A NULL float is NaN: SQLite cannot hold a NaN REAL. (It also stores -0 as 0.)
    "CREATE TABLE IF NOT EXISTS floats(key TEXT PRIMARY KEY NOT NULL, value REAL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS strings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "COMMIT;";

// Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, or 0x30B,
// and 0x0B is SQLITE_CORRUPT. Other failures, such as a locked file or a full disk, say nothing
// about the content and must not get the file moved aside.
bool IsUnusableFile(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Copies by length, so a NUL inside the text does not cut it short. A zero-length value comes back
// as a null pointer, hence the check.
std::string Text(sqlite3_stmt* statement, int column) {
    auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// First column of the first row of a one-row query such as a pragma; rc receives the result code.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string text;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // Without a row rc stays SQLITE_DONE and the text empty; the LIMIT 0 probes in Connect
        // count that as success.
        if (rc == SQLITE_ROW) {
            text = Text(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return text;
}

// Two settings are needed: the first stops the last close from deleting the WAL, the second stops
// it from copying the WAL into the database.
void SetKeepWalOnClose(sqlite3* db, bool keep) {
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

// Moves the unreadable file and its journal files out of the way; the new name never replaces
// an older moved-aside file. Returns the new name, or empty when the file could not be moved.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    // The stamp counts whole seconds, so a second move within the same second gets "-2", the next
    // "-3". A leftover "-wal" also makes a name taken, as SQLite would pair it with the moved
    // database.
    for (int n = 2; fs::exists(aside) || fs::exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Debug::LogErrorf("Could not move the unreadable preferences file {}: {}", path, error.message());
        return {};
    }
    // SQLite finds the journal files by the database's name, so they take the new name too; left
    // behind, an old WAL would lie beside the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

}  // namespace

// Returns a store in every case; a failure costs persistence, not the object.
std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    std::string reason;
    Connection connection = store->Connect(reason);
    if (connection == Connection::Unusable) {
        // The connection is closed before the file is renamed, and the cache is emptied because
        // Load may have filled part of it before failing.
        store->Disconnect();
        store->cache_.DeleteAll();
        std::string aside = MoveAside(path);
        if (!aside.empty()) {
            Debug::LogWarningf("Preferences file {} could not be read ({}); moved it to {} and started a fresh store",
                               path, reason, aside);
            // The only retry. If the file could not be moved, connection stays Unusable and the
            // store ends up in memory only.
            connection = store->Connect(reason);
        }
    }
    if (connection != Connection::Ok) {
        // Leaves db_ null, which makes the setters and deletions stop after the cache.
        store->Disconnect();
        store->cache_.DeleteAll();
        Debug::LogErrorf("Could not open preferences file {} ({}); preferences are kept in memory only", path, reason);
    }
    return store;
}

std::string SqlitePrefsStore::DefaultPath() { return Paths::DataFolder() + "/prefs.sqlite"; }

SqlitePrefsStore::SqlitePrefsStore(std::string path) : path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore() { Disconnect(); }

SqlitePrefsStore::Connection SqlitePrefsStore::Connect(std::string& reason) {
    // wrongShape: an SQL error here means tables of our names but another shape, a file this
    // game did not write.
    auto fail = [&](int rc, bool wrongShape = false) {
        // Opening can fail without yielding a handle, for example when memory runs out; the
        // message then comes from the code alone.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        bool unusable = IsUnusableFile(rc) || (wrongShape && (rc & 0xff) == SQLITE_ERROR);
        return unusable ? Connection::Unusable : Connection::Failed;
    };
    std::error_code error;
    fs::path folder = fs::path(path_).parent_path();
    // A bare file name has no parent folder, and creating an empty path would report an error.
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) {
        reason = error.message();
        return Connection::Failed;
    }
    // Even a failed open usually yields a handle, which Disconnect later closes.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 1000 ms for another connection's lock before giving up with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 1000);
    // Until the file proves sound, closing must neither fold the WAL into it nor delete the WAL:
    // a file that gets moved aside keeps what was found.
    SetKeepWalOnClose(db_, true);

    // Damage in pages no query touches yet would otherwise surface only at some later set.
    std::string check = QueryText(db_, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        reason = check;
        return Connection::Unusable;
    }
    // Only an empty file gets our tables; a file with other tables must already hold ours.
    std::string tables = QueryText(db_, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (tables != "0") {
        for (const char* probe : {"SELECT key, value FROM ints LIMIT 0", "SELECT key, value FROM floats LIMIT 0",
                                  "SELECT key, value FROM strings LIMIT 0"}) {
            QueryText(db_, probe, rc);
            if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail(rc, true);
        }
    }
    std::string mode = QueryText(db_, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") Debug::LogWarningf("Preferences file {} runs in journal mode {}, not WAL", path_, mode);
    // In WAL mode FULL syncs the log at every commit, so a finished set survives a power cut;
    // NORMAL could lose the latest ones.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    if (tables == "0" && (rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

    const char* sets[] = {"INSERT OR REPLACE INTO ints(key, value) VALUES(?1, ?2)",
                          "INSERT OR REPLACE INTO floats(key, value) VALUES(?1, ?2)",
                          "INSERT OR REPLACE INTO strings(key, value) VALUES(?1, ?2)"};
    // Same order as sets, since the loop pairs them by index.
    sqlite3_stmt** statements[] = {&setInt_, &setFloat_, &setString_};
    for (int i = 0; i < 3; ++i) {
        rc = sqlite3_prepare_v3(db_, sets[i], -1, SQLITE_PREPARE_PERSISTENT, statements[i], nullptr);
        if (rc != SQLITE_OK) return fail(rc, true);
    }
    // Load returns only a bool, so the error code is fetched from the connection.
    if (!Load()) return fail(sqlite3_extended_errcode(db_), true);
    // Comes last so that every failing return above leaves the WAL in place on closing. From here
    // on the last close folds the WAL in and removes it as usual.
    SetKeepWalOnClose(db_, false);
    return Connection::Ok;
}

bool SqlitePrefsStore::Load() {
    const char* queries[] = {"SELECT key, value FROM ints", "SELECT key, value FROM floats",
                             "SELECT key, value FROM strings"};
    for (int table = 0; table < 3; ++table) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, queries[table], -1, &statement, nullptr);
        // Each row resets rc to SQLITE_OK so that the loop steps again; a table with one row goes
        // OK, ROW, OK, DONE. A failed prepare skips the loop, and anything but DONE at the end
        // counts as failure.
        while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string key = Text(statement, 0);
            if (table == 0) {
                cache_.SetInt(key, sqlite3_column_int(statement, 1));
            } else if (table == 1) {
                bool isNaN = sqlite3_column_type(statement, 1) == SQLITE_NULL;
                cache_.SetFloat(key, isNaN ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(sqlite3_column_double(statement, 1)));
            } else {
                cache_.SetString(key, Text(statement, 1));
            }
            rc = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

// Statements go first, because sqlite3_close_v2 keeps the connection alive while any remain, and
// the file must be released before MoveAside. Each call accepts null, so the destructor can repeat
// this after Open has done it.
void SqlitePrefsStore::Disconnect() {
    for (sqlite3_stmt** statement : {&setInt_, &setFloat_, &setString_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Expects the value already bound as ?2 and adds the key as ?1. SQLITE_STATIC makes SQLite use the
// caller's bytes without copying; they last through the step, and clearing the bindings then drops
// the pointers.
void SqlitePrefsStore::Write(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(statement);
    // Reported right after the step, while the connection still holds the message for this error.
    ReportWrite(rc == SQLITE_DONE ? SQLITE_OK : rc, key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// Logs the first failure of a run of failures and the recovery after it, not every set.
// An empty key stands for DeleteAll.
void SqlitePrefsStore::ReportWrite(int rc, std::string_view key) {
    if (rc == SQLITE_OK) {
        if (failing_) Debug::Logf("Preferences are saved to {} again", path_);
        failing_ = false;
        return;
    }
    if (!failing_) {
        std::string what = key.empty() ? std::string("the deletion of every key") : fmt::format("preference \"{}\"", key);
        Debug::LogErrorf("Could not save {} to {} ({}); the change is kept for this run only", what, path_,
                         sqlite3_errmsg(db_));
    }
    failing_ = true;
}

int SqlitePrefsStore::GetInt(const std::string& key, int def) const { return cache_.GetInt(key, def); }

void SqlitePrefsStore::SetInt(const std::string& key, int value) {
    // The cache is updated whatever happens to the file, so later reads in this run see the new
    // value.
    cache_.SetInt(key, value);
    if (!db_) return;
    sqlite3_bind_int(setInt_, 2, value);
    Write(setInt_, key);
}

float SqlitePrefsStore::GetFloat(const std::string& key, float def) const { return cache_.GetFloat(key, def); }

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    cache_.SetFloat(key, value);
    if (!db_) return;
    if (std::isnan(value)) {
        sqlite3_bind_null(setFloat_, 2);
    } else {
        // Every float fits a double exactly, so the cast back in Load restores the same number,
        // apart from the sign of -0.
        sqlite3_bind_double(setFloat_, 2, value);
    }
    Write(setFloat_, key);
}

std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& def) const {
    return cache_.GetString(key, def);
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    cache_.SetString(key, value);
    if (!db_) return;
    // data() is not null even for an empty string, so "" is stored as empty text and not as NULL,
    // which the column refuses.
    sqlite3_bind_text(setString_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Write(setString_, key);
}

bool SqlitePrefsStore::HasInt(const std::string& key) const { return cache_.HasInt(key); }
bool SqlitePrefsStore::HasFloat(const std::string& key) const { return cache_.HasFloat(key); }
bool SqlitePrefsStore::HasString(const std::string& key) const { return cache_.HasString(key); }

void SqlitePrefsStore::DeleteAll() {
    cache_.DeleteAll();
    if (!db_) return;
    // IMMEDIATE takes the write lock at the start, so a conflict shows before any row is deleted,
    // and the three tables are emptied together or not at all.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM ints; DELETE FROM floats; DELETE FROM strings; COMMIT;",
                          nullptr, nullptr, nullptr);
    ReportWrite(rc, {});
    // Runs after ReportWrite, since another statement would replace the error message. Autocommit
    // is off only while a transaction is open; if BEGIN itself failed there is nothing to roll
    // back.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    cache_.DeleteKey(key);
    if (!db_) return;
    int rc = SQLITE_OK;
    for (const char* table : {"ints", "floats", "strings"}) {
        // A table name cannot be a bound parameter, so it is joined in from the fixed list, while
        // the key is bound.
        const std::string sql = std::string("DELETE FROM ") + table + " WHERE key = ?";
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        }
        sqlite3_finalize(statement);
        // Stopping here keeps a later table's success from hiding the failure from ReportWrite.
        if (rc != SQLITE_OK) break;
    }
    ReportWrite(rc, key);
}

void SqlitePrefsStore::ForEach(
    const std::function<void(PrefType type, const std::string& key, const PrefValue& value)>& visit) const {
    // Visits the cache, so values that could not be saved to the file are included.
    cache_.ForEach(visit);
}

}  // namespace isles
