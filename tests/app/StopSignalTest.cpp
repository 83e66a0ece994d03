// SIGINT and SIGTERM end a headless run of the game binary the way quitting does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace isles {
namespace {

namespace fs = std::filesystem;

// Resolves the running test program through Linux's /proc, so the working directory does not
// matter.
std::string GameBinary() { return (fs::read_symlink("/proc/self/exe").parent_path() / "isles").string(); }

// Returns the first row of SQLite's integrity check, which is "ok" for a sound database. The text
// stays "cannot open" when no row comes back.
std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(StopSignal, AHeadlessRunEndsCleanlyWithAnIntactStore) {
    if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary beside the tests";
    for (int signal : {SIGINT, SIGTERM}) {
        // mkdtemp writes the final name into this array, so each pass needs a fresh one.
        char pattern[] = "/tmp/isles-stop-XXXXXX";
        const std::string data = mkdtemp(pattern);
        pid_t game = fork();
        if (game == 0) {
            freopen("/dev/null", "w", stdout);
            execl(GameBinary().c_str(), "isles", "--headless", "--frames", "100000000", "--data-dir", data.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit keeps the child from running the test program's
            // own exit handlers.
            _exit(127);
        }
        // Must stop here when fork returns -1, since kill(-1, signal) would signal every process
        // this user may signal.
        ASSERT_GT(game, 0);
        // The game is running once its store exists; a log line written after that is no sign.
        const std::string store = data + "/prefs.sqlite";
        for (int i = 0; i < 1000 && !fs::exists(store); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(game, signal);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        // WIFEXITED is false when the signal's default action ended the process, so this tells a
        // handled signal from a fatal one.
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed the game instead of stopping it";
        EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
        EXPECT_EQ(IntegrityOf(store), "ok") << signal;
        // SQLite removes the write-ahead log when the last connection closes; a missing or empty
        // log passes.
        EXPECT_FALSE(fs::exists(store + "-wal") && fs::file_size(store + "-wal") > 0) << "the store was not closed";
        fs::remove_all(data);
    }
}

}  // namespace
}  // namespace isles
