/*
 * Runs MapLibrary against real files in a temporary folder. A test puts raw bytes in the map
 * folder or lets the library write them, then checks both the returned status and what is on disk.
 * Deletion often takes two steps: listing and renaming hand back paths, and the file goes once the
 * caller passes them to DeleteDeferred. The data folder is shared by the whole process, so the
 * fixture sets it before each test and resets it afterwards.
 */
#include "creative/MapLibrary.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

namespace isles {
namespace {

namespace fs = std::filesystem;
using Status = MapLibraryStatus;

class MapLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char pattern[] = "/tmp/isles-maplib-XXXXXX";
        root_ = mkdtemp(pattern);
        // The data folder sits one level below root_, which leaves room for files outside it. Tree
        // covers all of root_, so a stray write next to the data folder shows up too.
        Paths::SetDataFolder(root_ + "/data");
        realm_ = root_ + "/data/Realm/";
    }
    void TearDown() override {
        Paths::SetDataFolder("");
        fs::remove_all(root_);
    }

    // Creates the map folder on demand, since SetUp leaves it absent, and replaces a file of the
    // same name.
    void Put(const std::string& file, const std::string& bytes) {
        fs::create_directories(realm_);
        std::ofstream(realm_ + file, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string; use Has where the difference matters.
    std::string Get(const std::string& file) const {
        std::ifstream in(realm_ + file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Has(const std::string& file) const { return fs::exists(realm_ + file); }
    /// Every path under the temporary root, relative to it.
    std::set<std::string> Tree() const {
        // Collects paths, not contents. Comparing two snapshots shows that no file appeared or
        // vanished, but a changed file needs Get as well.
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) out.insert(fs::relative(e.path(), root_).string());
        return out;
    }
    // Keeps the order of the listing, so comparisons against a vector check the order too.
    static std::vector<std::string> Names(const ListResult& r) {
        std::vector<std::string> out;
        for (const auto& e : r.entries) out.push_back(e.name);
        return out;
    }

    std::string root_, realm_;
};

// The first object is a CheckPoint and the rest are Blocks, 1.5 apart along x. Objects(2)
// therefore ends with a Block at (1.5, 2, -3).
std::vector<MapObject> Objects(int n) {
    std::vector<MapObject> out;
    for (int i = 0; i < n; ++i) out.push_back({i == 0 ? "CheckPoint" : "Block", {i * 1.5f, 2, -3}, {0, 90, 0}});
    return out;
}

TEST(MapLibraryValidation, MessagesFollowTheGameType) {
    struct Case {
        int type;
        std::vector<std::string> ids;
        const char* message;
    };
    // Type 0 needs two CheckPoints, so one among other parts is still refused. Type 1 needs a
    // StartPos and three AdventureCards. The other types listed here, even the unknown 9, pass
    // with no objects at all.
    const Case cases[] = {
        {0, {}, "Add CheckPoints"},
        {0, {"CheckPoint", "Block", "StartPos"}, "Add CheckPoints"},
        {0, {"CheckPoint", "CheckPoint"}, ""},
        {1, {"AdventureCards", "AdventureCards", "AdventureCards"}, "Add Start Pos"},
        {1, {"StartPos", "AdventureCards", "AdventureCards"}, "Add Adventure Cards"},
        {1, {"StartPos", "AdventureCards", "AdventureCards", "AdventureCards"}, ""},
        {2, {}, ""},
        {3, {"CheckPoint"}, ""},
        {9, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLibrary::ValidateForSave(c.type, c.ids), c.message) << "type " << c.type << ", " << c.ids.size();
}

TEST_F(MapLibraryTest, CreateThenSavingTwiceOverwritesInPlace) {
    ASSERT_TRUE(MapLibrary::CreateNew("Loop", "Ann", 0).Ok());
    EXPECT_EQ(Get("LoopAnnMyMap.txt"), "Loop\nAnn\n0\n");

    // Objects(4) holds a single CheckPoint, which ValidateForSave turns down for type 0. Save
    // still returns Ok, so that check is a separate step from saving.
    ASSERT_EQ(MapLibrary::Save("Loop", "Ann", 0, 35, Objects(4)), Status::Ok);
    ASSERT_EQ(MapLibrary::Save("Loop", "Ann", 3, 20, Objects(2)), Status::Ok);
    EXPECT_EQ(Get("LoopAnnMyMap.txt"), MapFile::Write("Loop", "Ann", 3, 20, Objects(2)));
    // One file in the whole tree: the second save replaced the first and left no temporary file
    // behind.
    EXPECT_EQ(Tree(), (std::set<std::string>{"data", "data/Realm", "data/Realm/LoopAnnMyMap.txt"}));

    OpenResult opened = MapLibrary::Open("Loop", "Ann");
    ASSERT_EQ(opened.status, Status::Ok);
    EXPECT_TRUE(opened.map.complete);
    EXPECT_EQ(*opened.map.declaredCount, 2);
    ASSERT_EQ(opened.map.objects.size(), 2u);
    EXPECT_EQ(opened.map.objects[1].position, (Vector3{1.5f, 2, -3}));
    EXPECT_EQ(*opened.map.mapType, 3);

    // The capture has to exist before the call whose message it should catch. CreateNew must
    // refuse the taken name and leave the saved map as it was, rather than reset it to a
    // three-line file.
    ScopedLogCapture log;
    CreateResult again = MapLibrary::CreateNew("Loop", "Ann", 1);
    EXPECT_TRUE(again.IsDuplicate());
    EXPECT_TRUE(log.Contains("Duplicate"));
    EXPECT_EQ(Get("LoopAnnMyMap.txt"), MapFile::Write("Loop", "Ann", 3, 20, Objects(2)));
    EXPECT_EQ(MapLibrary::Open("Gone", "Ann").status, Status::MissingMap);
}

TEST_F(MapLibraryTest, EmptyMapsAreListedOnceAndAllComeBackForDeletion) {
    ASSERT_TRUE(MapLibrary::CreateNew("Abandoned", "Ann", 2).Ok());
    ASSERT_TRUE(MapLibrary::CreateNew("Built", "Ann", 0).Ok());
    ASSERT_TRUE(MapLibrary::CreateNew("Cleared", "Ann", 1).Ok());
    ASSERT_EQ(MapLibrary::Save("Built", "Ann", 0, 20, Objects(3)), Status::Ok);
    ASSERT_EQ(MapLibrary::Save("Cleared", "Ann", 1, 20, {}), Status::Ok);

    // Abandoned was created but not saved, and Cleared was saved with a count of 0. Both are
    // listed this once and their paths are handed back, while Built with its three objects stays
    // out of pathsToDelete.
    ListResult list = MapLibrary::ListOwnMaps("Ann");
    ASSERT_EQ(list.status, Status::Ok);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Abandoned", "Built", "Cleared"}));
    EXPECT_EQ(list.entries[0].user, "Ann");
    EXPECT_EQ(list.entries[0].mapType, 2);
    EXPECT_EQ(list.entries[0].label, "ZOMBIE WAR");
    EXPECT_EQ(list.entries[1].path, realm_ + "BuiltAnnMyMap.txt");
    EXPECT_EQ(list.pathsToDelete,
              (std::vector<std::string>{realm_ + "AbandonedAnnMyMap.txt", realm_ + "ClearedAnnMyMap.txt"}));

    // DeleteDeferred returns false for a missing file, so true here also proves that the listing
    // itself removed nothing.
    for (const auto& path : list.pathsToDelete) EXPECT_TRUE(MapLibrary::DeleteDeferred(path));
    list = MapLibrary::ListOwnMaps("Ann");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Built"}));
    EXPECT_TRUE(list.pathsToDelete.empty());
}

TEST_F(MapLibraryTest, RenameCopiesTheBodyAndLeavesTheOldFileForDeferredDeletion) {
    // Odd bytes after line 2 must survive untouched, parse or not.
    const std::string body = "1\n27.5\n2\nStartPos,1,2,3,0,0,0\r\nBlock,1E-05,0,0,0,0,359.5\n\xff trailing";
    // The body holds a lone "\r", an exponent and a byte that is not UTF-8. Parsing and writing it
    // again would alter or drop some of these, so Rename has to replace the two name lines and
    // copy the rest as raw bytes.
    Put("OldieAnnMyMap.txt", "Oldie\nAnn\n" + body);
    Put("TakenAnnMyMap.txt", "Taken\nAnn\n0\n20\n0\n");

    CreateResult r = MapLibrary::Rename("Oldie", "Fresh", "Ann");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(Get("FreshAnnMyMap.txt"), "Fresh\nAnn\n" + body);
    EXPECT_EQ(r.pathToDelete, realm_ + "OldieAnnMyMap.txt");
    EXPECT_TRUE(Has("OldieAnnMyMap.txt")) << "the old file goes only once the caller deletes it";
    EXPECT_TRUE(MapLibrary::DeleteDeferred(r.pathToDelete));
    EXPECT_FALSE(Has("OldieAnnMyMap.txt"));

    // Renaming a map to its own name counts as a duplicate, since the target file exists. A failed
    // rename hands back no path, so a caller has nothing to delete by mistake, and both files keep
    // their contents.
    auto before = Tree();
    EXPECT_TRUE(MapLibrary::Rename("Fresh", "Taken", "Ann").IsDuplicate());
    EXPECT_TRUE(MapLibrary::Rename("Fresh", "Fresh", "Ann").IsDuplicate());
    CreateResult missing = MapLibrary::Rename("Oldie", "Other", "Ann");
    EXPECT_EQ(missing.status, Status::MissingMap);
    EXPECT_EQ(missing.pathToDelete, "");
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Get("TakenAnnMyMap.txt"), "Taken\nAnn\n0\n20\n0\n");
    EXPECT_EQ(Get("FreshAnnMyMap.txt"), "Fresh\nAnn\n" + body);
}

TEST_F(MapLibraryTest, OnlyFilesNamedAfterTheirOwnLinesAreOwnMaps) {
    Put("LoopJoAnnMyMap.txt", "Loop\nJoAnn\n0\n");         // JoAnn's map, empty: not Ann's to delete
    Put("RideAnnMyMap.txt", "Ride\nAnn\n3\n20\n1\nBlock,0,0,0,0,0,0\n");
    Put("FakeAnnMyMap.txt", "Other\nAnn\n0\n");             // line 1 does not name this file
    Put("JumpJo AnnMyMap.txt", "Jump\nJo Ann\n0\n");
    Put("ShipAnnMyMap.txt.tmp-12-0", "Ship\nAnn\n0\n");     // a write that never finished

    ListResult ann = MapLibrary::ListOwnMaps("Ann");
    EXPECT_EQ(Names(ann), (std::vector<std::string>{"Ride"}));
    EXPECT_TRUE(ann.pathsToDelete.empty());
    ListResult joAnn = MapLibrary::ListOwnMaps("JoAnn");
    EXPECT_EQ(Names(joAnn), (std::vector<std::string>{"Loop"}));
    EXPECT_EQ(joAnn.pathsToDelete, std::vector<std::string>{realm_ + "LoopJoAnnMyMap.txt"});
    EXPECT_EQ(Names(MapLibrary::ListOwnMaps("Jo Ann")), (std::vector<std::string>{"Jump"}));
}

TEST_F(MapLibraryTest, HostileNamesReachNoPathAndWidenNoListing) {
    Put("LoopAnnMyMap.txt", "Loop\nAnn\n0\n");
    Put("Main.txt", "cached");
    // Lies beside the map folder under a map's file name, where the name "../x" would lead if it
    // were joined to the path unchecked.
    std::ofstream(root_ + "/data/xAnnMyMap.txt") << "x\nAnn\n0\n";
    const std::string unsafe[] = {
        "",   "../x", "a/b", "a\\b", "..", std::string("ab\0cd", 5), "ab\ncd", "\xc3\x28",
        std::string(250, 'u'),
    };
    auto before = Tree();
    // Every call pairs the bad name with a good one, so the status shows which argument was
    // refused: NoUser for the user, BadName for a map name. Save and DeleteMap return the bare
    // status, the others a result that carries it.
    for (const auto& h : unsafe) {
        EXPECT_EQ(MapLibrary::CreateNew("Loop", h, 0).status, Status::NoUser);
        EXPECT_EQ(MapLibrary::CreateNew(h, "Ann", 0).status, Status::BadName);
        EXPECT_EQ(MapLibrary::Rename("Loop", h, "Ann").status, Status::BadName);
        EXPECT_EQ(MapLibrary::Rename(h, "Ride", "Ann").status, Status::BadName);
        EXPECT_EQ(MapLibrary::Save(h, "Ann", 0, 20, Objects(1)), Status::BadName);
        EXPECT_EQ(MapLibrary::Save("Loop", h, 0, 20, Objects(1)), Status::NoUser);
        EXPECT_EQ(MapLibrary::Open("Loop", h).status, Status::NoUser);
        EXPECT_EQ(MapLibrary::ListOwnMaps(h).status, Status::NoUser);
        EXPECT_EQ(MapLibrary::DeleteMap(h, "Ann"), Status::BadName);
        EXPECT_EQ(MapLibrary::DeleteMap("Loop", h), Status::NoUser);
    }
    // Each part fits, the whole file name does not.
    EXPECT_EQ(MapLibrary::CreateNew(std::string(130, 'm'), std::string(120, 'u'), 0).status, Status::BadName);
    // This also covers the long pair above: 130 and 120 letters plus the nine of "MyMap.txt" make
    // 259 bytes, over the 255 that common Linux file systems allow for one name.
    EXPECT_EQ(Tree(), before);

    // These are legal user names, hence Ok, but they must be compared as plain text. Read as a
    // wildcard, "*" would list Ann's map and hand its path back for deletion.
    for (const char* pattern : {"*", "?", "[", "[A]nn", "*Ann"}) {
        ListResult r = MapLibrary::ListOwnMaps(pattern);
        EXPECT_EQ(r.status, Status::Ok) << pattern;
        EXPECT_TRUE(r.entries.empty()) << pattern;
        EXPECT_TRUE(r.pathsToDelete.empty()) << pattern;
    }
    // A user really called "*" can own maps, and sees that one map and no other.
    ASSERT_TRUE(MapLibrary::CreateNew("Star", "*", 0).Ok());
    EXPECT_EQ(Names(MapLibrary::ListOwnMaps("*")), (std::vector<std::string>{"Star"}));
    EXPECT_EQ(Names(MapLibrary::ListOwnMaps("Ann")), (std::vector<std::string>{"Loop"}));
}

TEST_F(MapLibraryTest, DeferredDeletionStaysInsideTheMapFolder) {
    Put("keep.txt", "x");
    std::ofstream(root_ + "/outside.txt") << "x";
    fs::create_directories(realm_ + "SubAnnMyMap.txt");
    fs::create_symlink(root_ + "/outside.txt", realm_ + "LinkAnnMyMap.txt");
    // The third path climbs two levels from the map folder and ends at outside.txt. The others are
    // a folder and a link with map file names, the map folder itself and a file that does not
    // exist.
    const std::string refused[] = {
        "", root_ + "/outside.txt", realm_ + "../../outside.txt", realm_ + "SubAnnMyMap.txt", realm_ + "LinkAnnMyMap.txt",
        realm_, realm_ + "missing.txt",
    };
    for (const auto& p : refused) EXPECT_FALSE(MapLibrary::DeleteDeferred(p)) << p;
    EXPECT_TRUE(fs::exists(root_ + "/outside.txt"));
    // is_symlink looks at the link itself. A plain exists would follow it to outside.txt and say
    // nothing about whether the link was removed.
    EXPECT_TRUE(fs::is_symlink(realm_ + "LinkAnnMyMap.txt"));
    EXPECT_TRUE(fs::is_directory(realm_ + "SubAnnMyMap.txt"));
    EXPECT_TRUE(Names(MapLibrary::ListOwnMaps("Ann")).empty()) << "links and folders are no maps";
    // A "./" that stays in the folder is accepted, so the check is not a plain comparison of path
    // text. The file needs no map name either.
    EXPECT_TRUE(MapLibrary::DeleteDeferred(realm_ + "./keep.txt"));
    EXPECT_FALSE(Has("keep.txt"));
}

TEST_F(MapLibraryTest, TruncatedOrGarbledFilesListAndOpenWhatTheyCan) {
    struct Case {
        std::string bytes;
        bool listed;
        bool deleted;
        std::optional<int> type;
        size_t objects;
        const char* file = "LoopAnnMyMap.txt";
        Status opens = Status::Ok;
    };
    // Two matching name lines are enough to be listed, even without a type. A map is queued for
    // deletion when it has no usable type or a count of 0, but an unreadable or oversized count
    // keeps it. With a count of 5 and a second line cut to "Blo", one object loads. "Lo..op"
    // matches its own file name and is still left out.
    const Case cases[] = {
        {"", false, false, std::nullopt, 0},
        {"Loop\nAnn", true, true, std::nullopt, 0},
        {"Loop\nAnn\nq\n", true, true, std::nullopt, 0},
        {"Loop\nAnn\n0\n20\n0\n", true, true, 0, 0},
        {"Loop\nAnn\n1\nzz\n3\nBlock,1,2,3,0,0,0\n", true, false, 1, 0},  // a bad line 4 keeps the map
        {"Loop\nAnn\n0\n20\nabc\n", true, false, 0, 0},
        {"Loop\nAnn\n0\n20\n5\nBlock,1,2,3,0,0,0\nBlo", true, false, 0, 1},
        {"Loop\nAnn\n0\n20\n2000000000\n", true, false, 0, 0, "LoopAnnMyMap.txt", Status::TooLarge},
        {std::string("\xff\xfe\0\n\n", 5), false, false, std::nullopt, 0},
        {"Lo..op\nAnn\n0\n", false, false, std::nullopt, 0, "Lo..opAnnMyMap.txt"},
    };
    for (const auto& c : cases) {
        // Starts from an empty folder, or the file of the previous case would be listed as well.
        fs::remove_all(realm_);
        Put(c.file, c.bytes);
        ListResult list = MapLibrary::ListOwnMaps("Ann");
        // An ASSERT, because entries[0] is read below and must exist.
        ASSERT_EQ(list.entries.size(), c.listed ? 1u : 0u) << c.bytes;
        EXPECT_EQ(list.pathsToDelete.empty(), !c.deleted) << c.bytes;
        if (c.listed) {
            EXPECT_EQ(list.entries[0].mapType, c.type) << c.bytes;
            OpenResult opened = MapLibrary::Open("Loop", "Ann");
            ASSERT_EQ(opened.status, c.opens) << c.bytes;
            EXPECT_EQ(opened.map.objects.size(), c.objects) << c.bytes;
        }
    }
}

TEST_F(MapLibraryTest, OnlyPlainFilesWithinTheLimitsOpen) {
    // With 19 bytes for each object line, this file comes to about 950,000 bytes. It has to open,
    // so the size limit must leave room for a map at the object limit.
    std::vector<MapObject> many(kMaxMapObjects, {"Block", {1, 2, 3}, {0, 90, 0}});
    const std::string atLimit = MapFile::Write("Loop", "Ann", 3, 20, many);
    std::ofstream(root_ + "/elsewhere.txt") << "Loop\nAnn\n3\n20\n0\n";
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        Status opens;
        bool listed;
        size_t objects = 0;
    };
    // /dev/zero has no end, and opening a FIFO for reading normally blocks until a writer comes.
    // Both must be turned away by their file type before any read, or the test would hang. Links
    // are refused even when they point to a well-formed map.
    const Case cases[] = {
        {"50000 objects", [&](const std::string& p) { std::ofstream(p) << atLimit; }, Status::Ok, true, 50'000},
        {"one object over the cap",
         [](const std::string& p) { std::ofstream(p) << "Loop\nAnn\n3\n20\n50001\nBlock,1,2,3,0,0,0\n"; },
         Status::TooLarge, true},
        // Listing reads the header of a file too large to open.
        {"over the size cap",
         [](const std::string& p) {
             std::ofstream(p) << "Loop\nAnn\n3\n20\n1\n";
             // The stream above is a temporary that closes at the end of its statement, so the
             // header is on disk by now. Growing the file then adds zero bytes up to one past the
             // limit without writing them out.
             fs::resize_file(p, kMaxMapFileBytes + 1);
         },
         Status::TooLarge, true},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, Status::MissingMap, false},
        {"link out of the folder", [&](const std::string& p) { fs::create_symlink(root_ + "/elsewhere.txt", p); },
         Status::MissingMap, false},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, Status::MissingMap, false},
        {"folder", [](const std::string& p) { fs::create_directories(p); }, Status::MissingMap, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(realm_);
        fs::create_directories(realm_);
        c.make(realm_ + "LoopAnnMyMap.txt");
        OpenResult opened = MapLibrary::Open("Loop", "Ann");
        EXPECT_EQ(opened.status, c.opens) << c.what;
        EXPECT_EQ(opened.map.objects.size(), c.objects) << c.what;
        ListResult list = MapLibrary::ListOwnMaps("Ann");
        EXPECT_EQ(list.entries.size(), c.listed ? 1u : 0u) << c.what;
        // A file that is too large to open must not be taken for an empty map and queued for
        // deletion.
        EXPECT_TRUE(list.pathsToDelete.empty()) << c.what;
        // Rename copies file contents, so following a link here would pull a file from elsewhere
        // into the map folder.
        if (!c.listed) EXPECT_EQ(MapLibrary::Rename("Loop", "Other", "Ann").status, Status::MissingMap) << c.what;
    }
    // Type 3 asks for no particular parts, so the object limit alone decides both results.
    EXPECT_EQ(MapLibrary::ValidateForSave(3, std::vector<std::string>(kMaxMapObjects + 1, "Block")), "Too many objects");
    EXPECT_EQ(MapLibrary::ValidateForSave(3, std::vector<std::string>(kMaxMapObjects, "Block")), "");
}

TEST_F(MapLibraryTest, AMapNameWithWhiteSpaceIsNeitherListedNorActedOn) {
    // The two name lines agree with the file name, so the space in the map name is the sole reason
    // to leave it out.
    Put("My MapAnnMyMap.txt", "My Map\nAnn\n3\n20\n1\nBlock,0,0,0,0,0,0\n");
    Put("RideAnnMyMap.txt", "Ride\nAnn\n3\n20\n1\nBlock,0,0,0,0,0,0\n");
    EXPECT_EQ(Names(MapLibrary::ListOwnMaps("Ann")), std::vector<std::string>{"Ride"});
    // The file exists, yet the answer is BadName and not MissingMap: the name is refused before
    // the file counts.
    EXPECT_EQ(MapLibrary::Open("My Map", "Ann").status, Status::BadName);
    EXPECT_EQ(MapLibrary::DeleteMap("My Map", "Ann"), Status::BadName);
    EXPECT_EQ(MapLibrary::Rename("My Map", "Renamed", "Ann").status, Status::BadName);
    EXPECT_TRUE(Has("My MapAnnMyMap.txt"));
    EXPECT_FALSE(Has("RenamedAnnMyMap.txt"));
}

TEST_F(MapLibraryTest, UnfinishedSavesOfEndedProcessesAreRemoved) {
    pid_t ended = fork();
    // _exit skips the exit handlers and stream buffers the child inherited from the test process.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child still holds its process id and can look alive.
    // Afterwards the id belongs to no running process.
    waitpid(ended, nullptr, 0);
    const std::string dead = ".tmp-" + std::to_string(ended) + "-0";
    // This process is still running, so its unfinished file has to survive the clean-up.
    const std::string mine = ".tmp-" + std::to_string(getpid()) + "-3";
    Put(dead, "Loop\nAnn\n0\n20\n4\nBlo");
    Put(mine, "a save still being written");
    Put(".tmp-notes", "not a writer's name");
    Put("LoopAnnMyMap.txt", "Loop\nAnn\n0\n20\n0\n");
    // Returns the number of files removed. Just one qualifies: ".tmp-notes" carries no process id,
    // and the finished map is no temporary file.
    EXPECT_EQ(MapFile::RemoveStaleTemporaries(), 1);
    EXPECT_FALSE(Has(dead));
    EXPECT_TRUE(Has(mine));
    EXPECT_TRUE(Has(".tmp-notes"));
    EXPECT_TRUE(Has("LoopAnnMyMap.txt"));
}

TEST_F(MapLibraryTest, DeletingAMapRemovesTheCachedServerListToo) {
    Put("LoopAnnMyMap.txt", "Loop\nAnn\n0\n");
    Put("RideAnnMyMap.txt", "Ride\nAnn\n0\n");
    Put("Main.txt", "cached list");
    EXPECT_EQ(MapLibrary::DeleteMap("Loop", "Ann"), Status::Ok);
    EXPECT_FALSE(Has("LoopAnnMyMap.txt"));
    // The cached list goes along with the map, while Ann's other map stays.
    EXPECT_FALSE(Has("Main.txt"));
    EXPECT_TRUE(Has("RideAnnMyMap.txt"));
    EXPECT_EQ(MapLibrary::DeleteMap("Loop", "Ann"), Status::Ok) << "a missing file is no error";
}

}  // namespace
}  // namespace isles
