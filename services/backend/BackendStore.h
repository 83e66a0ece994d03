#pragma once
/// isles-backend's SQLite file: accounts, tokens, the database tree, map-server users, maps and sessions.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace isles::backend {

/// All persistent state of the backend; every call is safe from any server thread.
class BackendStore {
public:
    /// An account of the sign-in service.
    struct Account {
        std::string uid, email, passwordHash, displayName;
    };
    /// A map of the map server.
    struct Map {
        int64_t id = 0;
        std::string owner, name, data;
    };

    /// Opens (creating) the file at path; ":memory:" keeps everything in memory.
    explicit BackendStore(const std::string& path);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;
    /// True when the file opened and its tables exist.
    bool Ok() const { return db_ != nullptr; }

    /// A random secret kept under name, made on first use.
    std::string Secret(const std::string& name, size_t bytes);

    /// Adds an account; false when the e-mail is taken.
    bool AddAccount(const Account& account);
    /// The account with that (lower-case) e-mail.
    std::optional<Account> AccountByEmail(const std::string& email);
    /// The account with that id.
    std::optional<Account> AccountByUid(const std::string& uid);
    /// Sets an account's display name.
    void SetDisplayName(const std::string& uid, const std::string& name);
    /// Refresh tokens kept per account; older ones stop working.
    static constexpr size_t kMaxRefreshTokensPerAccount = 20;
    /// Remembers a refresh token by its hash until expiresAt; drops tokens expired by now.
    void AddRefreshToken(const std::string& tokenHash, const std::string& uid, int64_t now, int64_t expiresAt);
    /// The account a refresh token hash belongs to, while the token is live.
    std::optional<std::string> RefreshTokenOwner(const std::string& tokenHash, int64_t now);
    /// Stored refresh tokens, live or not yet pruned.
    size_t RefreshTokenCount();

    /// The value at path (null when nothing is there).
    nlohmann::json Read(const std::vector<std::string>& path);
    /// Replaces the value at path (null deletes it).
    void Write(const std::vector<std::string>& path, const nlohmann::json& value);
    /// Writes several values below path at once (children of update, keys may hold slashes).
    void Update(const std::vector<std::string>& path, const std::vector<std::pair<std::vector<std::string>, nlohmann::json>>& updates);

    /// A user name as uniqueness compares it: outer white space trimmed, ASCII letters lower-cased.
    static std::string FoldedName(std::string_view name);
    /// Adds a map-server user; false when the name, or one equal to it folded, is taken.
    bool AddMapUser(const std::string& name, const std::string& passwordHash, const std::string& email);
    /// A map-server user's password hash.
    std::optional<std::string> MapUserHash(const std::string& name);
    /// Starts a session (by token hash) that ends at expiresAt.
    void AddSession(const std::string& tokenHash, const std::string& user, int64_t expiresAt);
    /// The user of a live session.
    std::optional<std::string> SessionUser(const std::string& tokenHash, int64_t now);
    /// A map by id.
    std::optional<Map> MapById(int64_t id);
    /// Stores a new map and gives its id.
    int64_t AddMap(const std::string& owner, const std::string& name, const std::string& data);
    /// Replaces a map's name and text.
    void UpdateMap(int64_t id, const std::string& name, const std::string& data);
    /// Removes a map.
    void DeleteMap(int64_t id);

private:
    void WriteLocked(const std::string& prefix, const nlohmann::json& value);
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace isles::backend
