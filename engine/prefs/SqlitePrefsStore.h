#pragma once
/// The device's PrefsStore: an SQLite file that survives crashes and power cuts.
#include "engine/prefs/MemoryPrefsStore.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace isles {

/// PrefsStore kept in an SQLite file (WAL, synchronous=FULL, one committed statement per set),
/// so a crash or power cut loses at most the set in progress. Reads come from an in-memory copy
/// loaded at open. A write that fails (disk full, read-only) is logged and the value is kept in
/// memory for this run. Floats come back bit for bit, except that -0 reads back as 0.
class SqlitePrefsStore : public PrefsStore {
public:
    /// Opens or creates the store at path (its folder is created). A file that is not a store or
    /// is corrupt is moved to "<path>.corrupt-<UTC YYYYMMDD-HHMMSS>" with its -wal and -shm, and
    /// a fresh store begins. Never null: if no file can be used at all, the store keeps values in
    /// memory only and says so in the log.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);
    /// The usual location: "prefs.sqlite" in the data folder.
    static std::string DefaultPath();

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    /// The file this store was opened on.
    const std::string& Path() const { return path_; }
    /// False when the file could not be opened and values live in memory only.
    bool IsPersistent() const { return db_ != nullptr; }

    int GetInt(const std::string& key, int def = 0) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasInt(const std::string& key) const override;
    bool HasFloat(const std::string& key) const override;
    bool HasString(const std::string& key) const override;
    void DeleteAll() override;
    void DeleteKey(const std::string& key) override;
    void ForEach(const std::function<void(PrefType type, const std::string& key, const PrefValue& value)>& visit) const override;

private:
    enum class Connection { Ok, Unusable, Failed };

    explicit SqlitePrefsStore(std::string path);
    Connection Connect(std::string& reason);
    bool Load();
    void Disconnect();
    void Write(sqlite3_stmt* statement, const std::string& key);
    void ReportWrite(int rc, std::string_view key);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setFloat_ = nullptr;
    sqlite3_stmt* setString_ = nullptr;
    bool failing_ = false;
    MemoryPrefsStore cache_;
};

}  // namespace isles
