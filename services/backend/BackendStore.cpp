/*
 * Keeps the backend's state in one SQLite connection that server threads share through mutex_.
 * Public methods that query the database take the lock once and run short-lived Statement objects;
 * since std::mutex is not recursive, they must not call one another while holding it. The database
 * tree is stored as one row per leaf, keyed by its full slash path: a write flattens a JSON value
 * into such rows, and a read gathers the rows of a subtree and nests them again. Tokens and
 * sessions are looked up against the caller's clock, so an expired row still in the table counts
 * as absent.
 */
#include "services/backend/BackendStore.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>
#include <sodium.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace isles::backend {
namespace {

using nlohmann::json;

// One prepared statement with bound parameters; finalized when it goes out of scope.
class Statement {
public:
    // When the SQL does not compile, stmt_ stays null; Step and Run then report false, and
    // finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // Fills the placeholders from left to right, so the order of the Bind calls must follow the
    // question marks; SQLite counts them from 1, hence the increment before use. SQLITE_TRANSIENT
    // makes SQLite copy the text, which lets callers pass temporaries such as prefix + "/".
    Statement& Bind(const std::string& text) {
        sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int64_t value) {
        sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // For statements without result rows. A broken constraint gives false, while an UPDATE or
    // DELETE that matches no row still counts as success.
    bool Run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
    std::string Text(int col) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        // The length comes from SQLite rather than from a terminator, so text with embedded zero
        // bytes survives; an SQL NULL becomes an empty string.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

// Each segment gets a leading slash and the root is the empty string, so two joined paths can
// simply be appended: "/users/u1" + "/xp".
std::string Join(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& p : path) out += "/" + p;
    return out;
}

// Emits one row per scalar, with the scalar as JSON text. Null, {} and [] emit nothing, so storing
// them leaves the path empty. Array items are keyed by index: ["a","b"] at /x becomes /x/0 and
// /x/1, which Read returns as an object with the keys "0" and "1".
void Flatten(const std::string& prefix, const json& value, std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) Flatten(prefix + "/" + it.key(), it.value(), out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) Flatten(prefix + "/" + std::to_string(i), value[i], out);
    } else if (!value.is_null()) {
        out.emplace_back(prefix, value.dump());
    }
}

}  // namespace

// Must give the same result as the UPDATE in the constructor that fills the folded column, or
// names stored before that column existed would compare differently from new ones.
std::string BackendStore::FoldedName(std::string_view name) {
    auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!name.empty() && space(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && space(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    std::string out(name);
    // std::tolower is undefined for negative values, so bytes above 0x7f have to go through
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

BackendStore::BackendStore(const std::string& path) {
    // The file holds password hashes and the token signing key: readable by this user only, the
    // journal files too (SQLite gives them the database file's mode).
    if (path != ":memory:") {
        // The mode given to open applies just to a newly created file, so fchmod tightens one that
        // already exists. O_NOFOLLOW refuses a symbolic link as the last path component. SQLite
        // opens the file only after this has worked.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 || fchmod(fd, 0600) != 0) {
            Debug::LogErrorf("isles-backend: cannot make database {} private: {}", path, std::strerror(errno));
            if (fd >= 0) close(fd);
            return;
        }
        close(fd);
        // These files may be left from an earlier run with a wider mode. They are often absent, so
        // the result is not checked.
        for (const char* suffix : {"-wal", "-shm"}) chmod((path + suffix).c_str(), 0600);
    }
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails: the message is read from it
        // before it is closed, and db_ goes back to null so that Ok() reports the failure.
        Debug::LogErrorf("isles-backend: cannot open database {}: {}", path, sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT UNIQUE NOT NULL,"
         " password_hash TEXT NOT NULL, display_name TEXT NOT NULL DEFAULT '')");
    Exec("CREATE TABLE IF NOT EXISTS refresh_tokens(hash TEXT PRIMARY KEY, uid TEXT NOT NULL)");
    // Files from before token expiry: their tokens get a full lifetime from the first sign-in.
    sqlite3_exec(db_, "ALTER TABLE refresh_tokens ADD COLUMN expires INTEGER", nullptr, nullptr, nullptr);
    Exec("CREATE TABLE IF NOT EXISTS tree(path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
    Exec("CREATE TABLE IF NOT EXISTS map_users(name TEXT PRIMARY KEY, password_hash TEXT NOT NULL, email TEXT)");
    // On a file that already has the column this fails, which is expected; calling sqlite3_exec
    // directly keeps that out of the log, where Exec would report it.
    sqlite3_exec(db_, "ALTER TABLE map_users ADD COLUMN folded TEXT", nullptr, nullptr, nullptr);
    // Characters 9 to 13 plus the blank are the white space FoldedName trims, and SQLite's
    // built-in lower() changes ASCII letters. Rows that already have a folded name are left alone.
    Exec("UPDATE map_users SET folded = lower(trim(name, ' ' || char(9, 10, 11, 12, 13))) WHERE folded IS NULL");
    // AUTOINCREMENT keeps SQLite from giving a deleted map's id to a new one, so an old id finds
    // nothing instead of someone else's map.
    Exec("CREATE TABLE IF NOT EXISTS maps(id INTEGER PRIMARY KEY AUTOINCREMENT, owner TEXT NOT NULL,"
         " name TEXT NOT NULL, data TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS sessions(hash TEXT PRIMARY KEY, user TEXT NOT NULL, expires INTEGER NOT NULL)");
}

BackendStore::~BackendStore() { sqlite3_close(db_); }

void BackendStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Debug::LogErrorf("isles-backend: {}", error ? error : "SQL failed");
        sqlite3_free(error);
    }
}

// Lookup and insert happen under one lock, so two threads asking for a new name get the same
// secret. The result is hex text, twice as long as bytes: 32 bytes give 64 characters. For a name
// already stored, bytes is ignored.
std::string BackendStore::Secret(const std::string& name, size_t bytes) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT value FROM meta WHERE name = ?");
    if (find.Bind(name).Step()) return find.Text(0);
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a terminating zero; the extra character makes room for it and
    // pop_back removes it.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    Statement(db_, "INSERT INTO meta(name, value) VALUES(?, ?)").Bind(name).Bind(hex).Run();
    return hex;
}

// Makes no lookup first: the UNIQUE e-mail and the primary key on uid make the insert fail for a
// duplicate.
bool BackendStore::AddAccount(const Account& a) {
    std::lock_guard lock(mutex_);
    return Statement(db_, "INSERT INTO accounts(uid, email, password_hash, display_name) VALUES(?, ?, ?, ?)")
        .Bind(a.uid).Bind(a.email).Bind(a.passwordHash).Bind(a.displayName).Run();
}

std::optional<BackendStore::Account> BackendStore::AccountByEmail(const std::string& email) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT uid, email, password_hash, display_name FROM accounts WHERE email = ?");
    if (!s.Bind(email).Step()) return std::nullopt;
    return Account{s.Text(0), s.Text(1), s.Text(2), s.Text(3)};
}

std::optional<BackendStore::Account> BackendStore::AccountByUid(const std::string& uid) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT uid, email, password_hash, display_name FROM accounts WHERE uid = ?");
    if (!s.Bind(uid).Step()) return std::nullopt;
    return Account{s.Text(0), s.Text(1), s.Text(2), s.Text(3)};
}

void BackendStore::SetDisplayName(const std::string& uid, const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE accounts SET display_name = ? WHERE uid = ?").Bind(name).Bind(uid).Run();
}

void BackendStore::AddRefreshToken(const std::string& tokenHash, const std::string& uid, int64_t now,
                                   int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    // Tokens without an expiry get one before the pruning and the cap below, which both work on
    // that column.
    Statement(db_, "UPDATE refresh_tokens SET expires = ? WHERE expires IS NULL").Bind(expiresAt).Run();
    // The exact complement of the test in RefreshTokenOwner: with expires 100, a token is dead and
    // may be deleted once now is 100.
    Statement(db_, "DELETE FROM refresh_tokens WHERE expires <= ?").Bind(now).Run();
    Statement(db_, "INSERT OR REPLACE INTO refresh_tokens(hash, uid, expires) VALUES(?, ?, ?)")
        .Bind(tokenHash).Bind(uid).Bind(expiresAt).Run();
    // One account signing in over and over keeps only its newest tokens.
    Statement(db_, "DELETE FROM refresh_tokens WHERE uid = ? AND hash NOT IN"
                   " (SELECT hash FROM refresh_tokens WHERE uid = ? ORDER BY expires DESC LIMIT ?)")
        .Bind(uid).Bind(uid).Bind(static_cast<int64_t>(kMaxRefreshTokensPerAccount)).Run();
}

std::optional<std::string> BackendStore::RefreshTokenOwner(const std::string& tokenHash, int64_t now) {
    std::lock_guard lock(mutex_);
    // A row whose expires is still NULL counts as live until the next AddRefreshToken gives it a
    // date.
    Statement s(db_, "SELECT uid FROM refresh_tokens WHERE hash = ? AND (expires IS NULL OR expires > ?)");
    if (!s.Bind(tokenHash).Bind(now).Step()) return std::nullopt;
    return s.Text(0);
}

size_t BackendStore::RefreshTokenCount() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT COUNT(*) FROM refresh_tokens");
    return s.Step() ? static_cast<size_t>(s.Int(0)) : 0;
}

// Fetches the leaves at or below path and rebuilds the nesting from their row paths. Without rows
// the result stays null.
json BackendStore::Read(const std::vector<std::string>& path) {
    const std::string prefix = Join(path);
    std::vector<std::pair<std::string, std::string>> rows;
    {
        // Only the copy holds the lock; building the tree runs in parallel with other requests.
        std::lock_guard lock(mutex_);
        // Paths compare byte by byte, so the range from "/users/u1/" up to but excluding
        // "/users/u10" leaves out siblings such as /users/u1-x and /users/u10. For the root the
        // prefix is empty and the range covers every path.
        Statement s(db_, "SELECT path, value FROM tree WHERE path = ? OR (path >= ? AND path < ?)");
        s.Bind(prefix).Bind(prefix + "/").Bind(prefix + "0");  // '0' follows '/': the range is the subtree
        while (s.Step()) rows.emplace_back(s.Text(0), s.Text(1));
    }
    json out;
    for (auto& [rowPath, text] : rows) {
        json value = json::parse(text, nullptr, false);
        // The path itself is a leaf. WriteLocked never leaves a leaf with rows below it, so there
        // is nothing else to merge.
        if (rowPath == prefix) return value;
        json* at = &out;
        // Skips the prefix and its slash. For prefix /users/u1 and row /users/u1/a/b, start is 10;
        // the loop takes "a", then "b", and puts the value there.
        size_t start = prefix.size() + 1;
        while (true) {
            size_t end = rowPath.find('/', start);
            std::string key = rowPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!at->is_object()) *at = json::object();
            at = &(*at)[key];
            if (end == std::string::npos) break;
            start = end + 1;
        }
        *at = std::move(value);
    }
    return out;
}

// The caller must hold mutex_ and have begun a transaction. Clearing the subtree and any leaf
// above it first keeps the tree's rule that no leaf has descendants, and lets the plain INSERT
// below meet no old row.
void BackendStore::WriteLocked(const std::string& prefix, const json& value) {
    Statement(db_, "DELETE FROM tree WHERE path = ? OR (path >= ? AND path < ?)")
        .Bind(prefix).Bind(prefix + "/").Bind(prefix + "0").Run();
    // A value further up would hide the new one: an ancestor that was a leaf goes.
    for (size_t slash = prefix.find('/', 1); slash != std::string::npos; slash = prefix.find('/', slash + 1))
        Statement(db_, "DELETE FROM tree WHERE path = ?").Bind(prefix.substr(0, slash)).Run();
    // Null yields no leaves, so the deletes above are then the whole write.
    std::vector<std::pair<std::string, std::string>> leaves;
    Flatten(prefix, value, leaves);
    for (auto& [p, v] : leaves) Statement(db_, "INSERT INTO tree(path, value) VALUES(?, ?)").Bind(p).Bind(v).Run();
}

void BackendStore::Write(const std::vector<std::string>& path, const json& value) {
    std::lock_guard lock(mutex_);
    // The transaction groups the deletes and inserts, so a crash between them does not leave half
    // a subtree.
    Exec("BEGIN");
    WriteLocked(Join(path), value);
    Exec("COMMIT");
}

void BackendStore::Update(const std::vector<std::string>& path,
                          const std::vector<std::pair<std::vector<std::string>, json>>& updates) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN");
    // Applied in the given order inside one transaction; where two paths overlap, the later entry
    // wins.
    for (const auto& [relative, value] : updates) WriteLocked(Join(path) + Join(relative), value);
    Exec("COMMIT");
}

// The name is stored as given beside its folded form. Once "Bob" exists, " BOB " is refused, since
// both fold to "bob".
bool BackendStore::AddMapUser(const std::string& name, const std::string& hash, const std::string& email) {
    std::lock_guard lock(mutex_);
    Statement taken(db_, "SELECT 1 FROM map_users WHERE name = ? OR folded = ?");
    if (taken.Bind(name).Bind(FoldedName(name)).Step()) return false;
    return Statement(db_, "INSERT INTO map_users(name, password_hash, email, folded) VALUES(?, ?, ?, ?)")
        .Bind(name).Bind(hash).Bind(email).Bind(FoldedName(name)).Run();
}

// Matches the exact spelling, unlike the uniqueness test in AddMapUser: a user added as "Bob" is
// not found as "bob".
std::optional<std::string> BackendStore::MapUserHash(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT password_hash FROM map_users WHERE name = ?");
    if (!s.Bind(name).Step()) return std::nullopt;
    return s.Text(0);
}

void BackendStore::AddSession(const std::string& tokenHash, const std::string& user, int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    // No current time is passed in, so the cutoff comes from the new expiry: if that lies one day
    // ahead, sessions that ended more than six days ago go. SessionUser tests the expiry itself
    // and does not depend on this cleanup.
    Statement(db_, "DELETE FROM sessions WHERE expires < ?").Bind(expiresAt - 7 * 86400).Run();
    Statement(db_, "INSERT OR REPLACE INTO sessions(hash, user, expires) VALUES(?, ?, ?)")
        .Bind(tokenHash).Bind(user).Bind(expiresAt).Run();
}

std::optional<std::string> BackendStore::SessionUser(const std::string& tokenHash, int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT user FROM sessions WHERE hash = ? AND expires > ?");
    if (!s.Bind(tokenHash).Bind(now).Step()) return std::nullopt;
    return s.Text(0);
}

std::optional<BackendStore::Map> BackendStore::MapById(int64_t id) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT id, owner, name, data FROM maps WHERE id = ?");
    if (!s.Bind(id).Step()) return std::nullopt;
    return Map{s.Int(0), s.Text(1), s.Text(2), s.Text(3)};
}

int64_t BackendStore::AddMap(const std::string& owner, const std::string& name, const std::string& data) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO maps(owner, name, data) VALUES(?, ?, ?)").Bind(owner).Bind(name).Bind(data).Run();
    // The last row id belongs to the whole connection, so it must be read before the lock is
    // released, or another thread's insert could replace it.
    return sqlite3_last_insert_rowid(db_);
}

// Leaves the owner as it is and does not check it; an unknown id changes nothing.
void BackendStore::UpdateMap(int64_t id, const std::string& name, const std::string& data) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE maps SET name = ?, data = ? WHERE id = ?").Bind(name).Bind(data).Bind(id).Run();
}

void BackendStore::DeleteMap(int64_t id) {
    std::lock_guard lock(mutex_);
    Statement(db_, "DELETE FROM maps WHERE id = ?").Bind(id).Run();
}

}  // namespace isles::backend
