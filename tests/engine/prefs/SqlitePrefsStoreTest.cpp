/*
 * Checks what the SQLite store promises about its file: values survive reopening and a killed
 * process, an unusable file is moved aside unchanged, and a store that cannot write still serves
 * values from memory. Most tests open a store, close it by destroying it, then open the same path
 * again and compare. ScopedLogCapture is created just before the step under test, so that earlier
 * messages do not count.
 */
#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"

#include "PrefsTestFolder.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace isles {
namespace {

namespace fs = std::filesystem;

// The store's whole content as text, floats by bit pattern so NaN compares too.
std::vector<std::string> Dump(const PrefsStore& store) {
    std::vector<std::string> lines;
    store.ForEach([&](PrefType type, const std::string& key, const PrefValue& value) {
        if (type == PrefType::Int) lines.push_back("i " + key + " " + std::to_string(std::get<int>(value)));
        if (type == PrefType::Float) lines.push_back("f " + key + " " + std::to_string(std::bit_cast<uint32_t>(std::get<float>(value))));
        if (type == PrefType::String) lines.push_back("s " + key + " " + std::get<std::string>(value));
    });
    return lines;
}

// Writes count entries of each type, with quotes and SQL text in the keys. Entry 0 has an empty
// string, and the floats turn negative from i = 4, where 0.5 - 4/7 is about -0.07.
void Fill(PrefsStore& store, int count) {
    for (int i = 0; i < count; ++i) {
        store.SetInt(std::to_string(i) + "Bought", i);
        store.SetFloat("'; DROP TABLE floats; --" + std::to_string(i), 0.5f - static_cast<float>(i) / 7.0f);
        store.SetString("Map \"" + std::to_string(i) + "\" ü", std::string(static_cast<size_t>(i), 'm'));
    }
}

using SqlitePrefsStoreTest = PrefsTestFolder;

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopenExactly) {
    std::vector<std::string> before;
    {
        // Neither new nor folder exists yet, so Open has to create the parents. The block's end
        // closes the store before it is reopened.
        auto store = SqlitePrefsStore::Open(dir_ + "/new/folder/prefs.sqlite");
        ASSERT_TRUE(store->IsPersistent());
        Fill(*store, 40);
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetInt("0Bought", 99);  // overwrite
        before = Dump(*store);
    }
    ScopedLogCapture log;
    auto reopened = SqlitePrefsStore::Open(dir_ + "/new/folder/prefs.sqlite");
    EXPECT_TRUE(reopened->IsPersistent());
    EXPECT_EQ(Dump(*reopened), before);
    EXPECT_EQ(reopened->GetInt("0Bought"), 99);
    EXPECT_TRUE(std::isnan(reopened->GetFloat("nan")));
    // Reopening a good file must log nothing at all.
    EXPECT_TRUE(log.sink().Lines().empty());

    reopened->DeleteAll();
    reopened.reset();
    // Opened once more to show that the deletion reached the file and not just memory.
    EXPECT_TRUE(Dump(*SqlitePrefsStore::Open(dir_ + "/new/folder/prefs.sqlite")).empty());
}

// A child sets keys and reports each finished set through a pipe; it is killed part way. Every
// set it reported finished must be in the file.
TEST_F(SqlitePrefsStoreTest, AKilledWriterLosesNoFinishedSet) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never returns into the test framework: it loops until it is killed or leaves
    // through _exit, which skips the exit handlers inherited from the parent.
    if (child == 0) {
        close(fds[0]);
        auto store = SqlitePrefsStore::Open(path_);
        for (int i = 0;; ++i) {
            store->SetInt("k" + std::to_string(i), i * 7 + 1);
            store->SetString("s" + std::to_string(i), std::string(static_cast<size_t>(i % 500), 'x'));
            // The index goes out only after both sets have returned, so a number in the pipe
            // vouches for k and s of that index. So small a pipe write is atomic, so the parent
            // never sees half an index.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
        }
    }
    // The parent must give up its own write end, or the reads after the kill would never see end
    // of file.
    close(fds[1]);
    int reported = -1;
    int index = 0;
    while (reported < 200 && read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) reported = index;
    // The child is still in its loop, so the kill can land in the middle of a write. Indices
    // already in the pipe outlive it, and the next loop drains them so that reported ends as the
    // last set known to be finished.
    kill(child, SIGKILL);
    while (read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) reported = index;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal proves the writer was cut off; leaving through _exit(1) would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    ASSERT_GE(reported, 200);

    ScopedLogCapture log;
    auto store = SqlitePrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(log.Contains("could not be read"));
    for (int i = 0; i <= reported; ++i) {
        ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i * 7 + 1) << "key k" << i << " of " << reported;
        ASSERT_EQ(store->GetString("s" + std::to_string(i)).size(), static_cast<size_t>(i % 500));
    }
}

// One way to spoil a store file, with the name shown by SCOPED_TRACE when that case fails.
struct BrokenFile {
    const char* name;
    // Leaves an unusable store file at path.
    void (*make)(const std::string& path);
};

void Garbage(const std::string& path) {
    std::string bytes;
    // Repeatable junk: the bytes start 11, 48, 85 and wrap when narrowed to char.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 37 + 11);
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, bytes));
    // SQLite keeps its write-ahead log beside the database under this suffix. Planting one checks
    // that it moves along with the main file.
    ASSERT_TRUE(FileIO::WriteFileAtomically(path + "-wal", "not a log either"));
}

// Puts 60000 bytes of values into a genuine store, enough to span many pages, and closes it on
// return so the callers can cut the file.
void RealStore(const std::string& path) {
    auto store = SqlitePrefsStore::Open(path);
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

void TruncatedToHalf(const std::string& path) {
    RealStore(path);
    fs::resize_file(path, fs::file_size(path) / 2);
}

void TruncatedInsideTheHeader(const std::string& path) {
    RealStore(path);
    // SQLite's file header is 100 bytes, so 60 cuts into it.
    fs::resize_file(path, 60);
}

// This is a sound database that SQLite opens without complaint. Only the columns of ints differ
// from what the store needs, so the store has to check the layout itself.
void OtherShape(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE ints(name TEXT, amount INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(SqlitePrefsStoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreBegins) {
    const BrokenFile cases[] = {
        {"garbage", Garbage},
        {"truncated to half", TruncatedToHalf},
        {"truncated inside the header", TruncatedInsideTheHeader},
        {"a database of another shape", OtherShape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share dir_, and a moved file left by the previous case would upset the count
        // of one below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(path_);
        // Read before Open, which moves the file away from path_.
        std::string original = FileIO::ReadFile(path_).value();
        bool hadWal = fs::exists(path_ + "-wal");

        ScopedLogCapture log;
        auto store = SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(Dump(*store).empty());
        EXPECT_TRUE(log.Contains("Preferences file " + path_ + " could not be read"));

        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            // regex_match must match the whole name, so a companion ending in -wal is not counted
            // as a second moved file.
            if (std::regex_match(name, std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})"))) aside.push_back(name);
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.Contains(aside[0]));
        // A plain comparison keeps the binary content out of the failure message.
        EXPECT_TRUE(FileIO::ReadFile(dir_ + "/" + aside[0]) == original) << "the moved file was changed";
        if (hadWal) {
            EXPECT_TRUE(fs::exists(dir_ + "/" + aside[0] + "-wal"));
        }

        store->SetInt("TotalMoney", 10);
        store.reset();
        EXPECT_EQ(SqlitePrefsStore::Open(path_)->GetInt("TotalMoney"), 10);
    }
}

TEST_F(SqlitePrefsStoreTest, ASecondCorruptionDoesNotReplaceTheFirstMovedAsideFile) {
    Garbage(path_);
    SqlitePrefsStore::Open(path_).reset();
    Garbage(path_);
    SqlitePrefsStore::Open(path_).reset();
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        std::string name = entry.path().filename().string();
        // Both corruptions can fall within the same second and so get the same time stamp. The
        // second file then takes the suffix -2, which is optional here because the clock may also
        // have moved on.
        if (std::regex_match(name, std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-2)?)"))) ++aside;
    }
    EXPECT_EQ(aside, 2);
}

TEST_F(SqlitePrefsStoreTest, APathThatCannotHoldAFileKeepsValuesInMemoryAndIsNotMoved) {
    fs::create_directories(path_);  // a folder where the file should be
    ScopedLogCapture log;
    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("kept in memory only"));
    EXPECT_TRUE(fs::is_directory(path_));
    store->SetInt("TotalMoney", 3);
    EXPECT_EQ(store->GetInt("TotalMoney"), 3);
}

// A file-size limit makes SQLite's writes fail as they would on a full disk.
TEST_F(SqlitePrefsStoreTest, AFailedWriteIsLoggedOnceAndTheValueKeptForTheRun) {
    auto store = SqlitePrefsStore::Open(path_);
    store->SetInt("TotalMoney", 1);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. When ignored, the
    // write returns an error that SQLite can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, so it can be raised again afterwards. At 65536 bytes it is far
    // below the 300000 of each value.
    small.rlim_cur = 64 * 1024;
    ScopedLogCapture log;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store->SetString("big", std::string(300000, 'b'));
    store->SetString("big2", std::string(300000, 'c'));
    setrlimit(RLIMIT_FSIZE, &saved);

    // The text has no closing quote, so it matches messages for both big and big2. A count of 1
    // shows that the second failure stayed quiet.
    EXPECT_EQ(log.Count("Could not save preference \"big"), 1);
    EXPECT_EQ(store->GetString("big").size(), 300000u);
    // The first write to succeed after the failure announces the recovery.
    store->SetInt("TotalMoney", 2);
    EXPECT_TRUE(log.Contains("saved to " + path_ + " again"));
    store.reset();

    auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("TotalMoney"), 2);
    // Recovery does not write the failed values later: big lived in memory and ended with that
    // store.
    EXPECT_FALSE(reopened->HasString("big"));
}

}  // namespace
}  // namespace isles
