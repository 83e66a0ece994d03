/*
 * Checks which folder the data and config lookups settle on: an explicit override first, then the
 * XDG variable, then a fixed place under HOME. The fixture points HOME at a fresh temporary
 * folder, so expected paths can be spelled out from root_ and the real user's folders stay out of
 * it. Overrides and environment variables belong to the whole process, so they are reset before
 * each test.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace isles {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/isles-paths-XXXXXX";
        // mkdtemp replaces the X's in place, which is why pattern is a writable array and not a
        // pointer to a literal.
        root_ = mkdtemp(pattern);
        setenv("HOME", (root_ + "/home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        Paths::SetDataFolder("");
        Paths::SetConfigFolder("");
    }
    void TearDown() override {
        Paths::SetDataFolder("");
        Paths::SetConfigFolder("");
        fs::remove_all(root_);
    }
    std::string root_;
};

TEST_F(PathsTest, FoldersFollowTheXdgVariablesAndAreCreated) {
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    EXPECT_EQ(Paths::DataFolder(), root_ + "/data/isles");
    EXPECT_EQ(Paths::ConfigFolder(), root_ + "/config/isles");
    EXPECT_TRUE(fs::is_directory(root_ + "/data/isles"));
    struct stat info {};
    ASSERT_EQ(stat((root_ + "/config/isles").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the config folder holds keys";
}

TEST_F(PathsTest, WithoutXdgVariablesFoldersLiveUnderHome) {
    // A relative value counts as unset, while XDG_CONFIG_HOME really is unset, so both roads to
    // the HOME default are covered.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Paths::DataFolder(), root_ + "/home/.local/share/isles");
    EXPECT_EQ(Paths::ConfigFolder(), root_ + "/home/.config/isles");
    EXPECT_TRUE(fs::is_directory(root_ + "/home/.local/share/isles"));
}

TEST_F(PathsTest, OverridesWinAndAnEmptyOverrideRestoresTheDefault) {
    // The trailing slash must not show up in the returned path.
    Paths::SetDataFolder(root_ + "/chosen/data/");
    Paths::SetConfigFolder(root_ + "/chosen/config");
    EXPECT_EQ(Paths::DataFolder(), root_ + "/chosen/data");
    EXPECT_EQ(Paths::ConfigFolder(), root_ + "/chosen/config");
    EXPECT_TRUE(fs::is_directory(root_ + "/chosen/data"));

    fs::current_path(root_);
    Paths::SetDataFolder("relative");
    // A relative override comes back absolute, resolved against the current folder set above.
    EXPECT_EQ(Paths::DataFolder(), root_ + "/relative");

    Paths::SetDataFolder("");
    EXPECT_EQ(Paths::DataFolder(), root_ + "/home/.local/share/isles");
}

TEST_F(PathsTest, AnExistingOverrideFolderKeepsItsPermissions) {
    fs::create_directories(root_ + "/shared");
    // create_directories is subject to the umask, so the mode is set explicitly.
    chmod((root_ + "/shared").c_str(), 0755);
    Paths::SetConfigFolder(root_ + "/shared");
    EXPECT_EQ(Paths::ConfigFolder(), root_ + "/shared");
    struct stat info {};
    ASSERT_EQ(stat((root_ + "/shared").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

}  // namespace
}  // namespace isles
