/*
 * Checks whole-file reads and atomic writes on a real folder: the content, the names left behind,
 * the permission bits and the log lines. The fixture gives each test a fresh folder and deletes it
 * afterwards, so tests share no files. Failures are brought about with a size limit, a missing
 * folder and a folder read as a file.
 */
#include "engine/platform/FileIO.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace isles {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array; dir_ then
        // copies the result, which would otherwise end with this function.
        char pattern[] = "/tmp/isles-fileio-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every name in the folder, so a left-behind temporary file shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir_;
};

TEST_F(FileIOTest, WriteCreatesAndReplacesWholeFiles) {
    std::string path = dir_ + "/map.txt";
    // The explicit length keeps the bytes after the embedded null; without it the string would end
    // at "a".
    std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, binary));
    EXPECT_EQ(FileIO::ReadFile(path), binary);
    // The new text differs in length from the old, so a leftover tail would show. The empty write
    // below must read back as an empty string and not as a missing file.
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, "short"));
    EXPECT_EQ(FileIO::ReadFile(path), "short");
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, ""));
    EXPECT_EQ(FileIO::ReadFile(path), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"map.txt"});
}

TEST_F(FileIOTest, ANameAtTheFileSystemLimitStillWrites) {
    // 255 bytes is the usual limit for one name, so a temporary name made by adding to this one
    // would be too long.
    std::string path = dir_ + "/" + std::string(255, 'n');
    EXPECT_TRUE(FileIO::WriteFileAtomically(path, "long"));
    EXPECT_EQ(FileIO::ReadFile(path).value_or(""), "long");
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(FileIOTest, PermissionsOfNewFilesAreGivenAndOfExistingFilesKept) {
    std::string key = dir_ + "/key";
    ASSERT_TRUE(FileIO::WriteFileAtomically(key, "secret", 0600));
    struct stat info {};
    ASSERT_EQ(stat(key.c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No mode is passed this time, so the bits must come from the existing file.
    ASSERT_TRUE(FileIO::WriteFileAtomically(key, "secret2"));
    ASSERT_EQ(stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileIOTest, FailedWriteKeepsTheOldContentAndLeavesNoTemporaryFile) {
    std::string path = dir_ + "/map.txt";
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, "old content"));

    // A file-size limit makes the write fail part way, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowers just the soft limit, which can be raised again afterwards. The first 4096 of the
    // 100000 bytes still fit.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ScopedLogCapture log;
    bool written = FileIO::WriteFileAtomically(path, std::string(100000, 'x'));
    // The limit covers the whole process, so it is lifted before the checks can print or touch
    // files.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_TRUE(log.Contains("Could not write " + path));
    EXPECT_EQ(FileIO::ReadFile(path), "old content");
    EXPECT_EQ(Names(), std::vector<std::string>{"map.txt"});
}

TEST_F(FileIOTest, WriteIntoAMissingFolderFailsWithALogLine) {
    ScopedLogCapture log;
    std::string path = dir_ + "/missing/map.txt";
    EXPECT_FALSE(FileIO::WriteFileAtomically(path, "x"));
    EXPECT_TRUE(log.Contains("Could not write " + path));
    EXPECT_TRUE(Names().empty());
}

TEST_F(FileIOTest, ReadingAMissingFileIsQuietOtherFailuresAreLogged) {
    ScopedLogCapture log;
    EXPECT_EQ(FileIO::ReadFile(dir_ + "/none"), std::nullopt);
    // Checked before the next read, because the capture goes on collecting lines.
    EXPECT_FALSE(log.Contains("Could not read"));
    EXPECT_EQ(FileIO::ReadFile(dir_), std::nullopt);
    EXPECT_TRUE(log.Contains("Could not read " + dir_));
}

}  // namespace
}  // namespace isles
