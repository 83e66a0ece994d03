// The map library as the creative screens drive it: names, saving, reopening, renaming, listing.
#include <gtest/gtest.h>

#include <fstream>

#include "CreativeScene.h"
#include "creative/MapBtnSc.h"

namespace isles {
namespace {

using testing::CreativeScene;

TEST(CreativeLibraryFlow, StartButtonFollowsTheNameCheck) {
    CreativeScene s;
    s.Press("CreateNew");
    ASSERT_TRUE(CreativeScene::Shown(s.man->CreateMap));
    EXPECT_TRUE(CreativeScene::Shown(s.man->GameTypeChooser));
    s.Press("WhichGameType", "3");
    EXPECT_EQ(s.man->MapType, 3);
    EXPECT_FALSE(CreativeScene::Shown(s.man->GameTypeChooser));
    // Four characters is the shortest accepted length: abc fails, abcd passes. A space, a tab and
    // path characters are refused, an underscore is fine. TotalMoney is long enough and made of
    // letters, so it is turned down for the name itself.
    const std::pair<const char*, bool> cases[] = {
        {"My Map", false}, {"abc", false}, {"abcd", true}, {"a\tbcd", false}, {"Loop_9", true}, {"TotalMoney", false}, {"../xy", false}};
    for (auto [name, enabled] : cases) {
        s.man->CreativeNameInput->text = name;
        // The check runs per frame, so the button state is current only after a frame has passed.
        s.world.Frames(1);
        EXPECT_EQ(s.man->CreativeNewName, name);
        EXPECT_EQ(s.man->CreativeNewStartBtn->interactable, enabled) << name;
    }
}

TEST(CreativeLibraryFlow, StartCreatingMakesTheMapAndRefusesADuplicate) {
    CreativeScene s;
    s.NewMap("Loop", 2);
    // A map that was never saved has three lines: name, owner and type, without time or objects.
    EXPECT_EQ(s.File("LoopAnnMyMap.txt"), "Loop\nAnn\n2\n");
    EXPECT_EQ(s.man->LoadedMap, "Loop");
    EXPECT_TRUE(CreativeScene::Shown(s.man->CreateUI));
    EXPECT_FALSE(CreativeScene::Shown(s.man->Main));

    s.Press("StopCreating");
    // The type differs this time, so an overwrite would show up as a last line of 0 instead of 2.
    s.NewMap("Loop", 0);
    EXPECT_TRUE(s.man->IsDuplicateFile);
    EXPECT_EQ(s.File("LoopAnnMyMap.txt"), "Loop\nAnn\n2\n") << "nothing is written";
    EXPECT_FALSE(CreativeScene::Shown(s.man->CreateUI));
    // IsDuplicateFile is set at once, but the panel follows it a frame later.
    s.world.Frames(1);
    EXPECT_TRUE(CreativeScene::Shown(s.man->DuplicateWarning));
    s.Press("CloseDuplicateWarning");
    s.world.Frames(1);
    EXPECT_FALSE(CreativeScene::Shown(s.man->DuplicateWarning));
}

TEST(CreativeLibraryFlow, AnUnusableUserSeesTheSignInPanel) {
    // The user name becomes part of the map's file name, so path characters in it make the user
    // unusable.
    CreativeScene s("Ann/../x");
    s.NewMap("Loop", 0);
    EXPECT_TRUE(CreativeScene::Shown(s.man->LoginPanel));
    EXPECT_FALSE(CreativeScene::Shown(s.man->CreateUI));
    s.Press("OpenMyMaps");
    EXPECT_TRUE(s.man->SpawnedLocalBtns.empty());
    EXPECT_TRUE(s.FolderEmpty()) << "nothing written anywhere";
}

TEST(CreativeLibraryFlow, SaveValidatesByGameType) {
    struct Case {
        int type;
        std::vector<const char*> ids;
        // Null means that the save must succeed.
        const char* message;
    };
    // Type 0 needs two checkpoints. Type 1 needs a StartPos and three AdventureCards, so three
    // cards without a start fail on the start, and two cards with one fail on the cards. Type 3
    // may be saved empty.
    const Case cases[] = {
        {0, {"CheckPoint", "Block"}, "Add CheckPoints"},
        {0, {"CheckPoint", "CheckPoint"}, nullptr},
        {1, {"AdventureCards", "AdventureCards", "AdventureCards"}, "Add Start Pos"},
        {1, {"StartPos", "AdventureCards", "AdventureCards"}, "Add Adventure Cards"},
        {1, {"StartPos", "AdventureCards", "AdventureCards", "AdventureCards"}, nullptr},
        {3, {}, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh scene per case keeps the map file and placed objects of one case out of the
        // next.
        CreativeScene s;
        s.NewMap("Course", c.type);
        float x = 0;
        // x grows before each use, so the objects stand at 10, 20, 30 and so on.
        for (const char* id : c.ids) s.Place(id, {x += 10, 0, 30});
        s.Press("CreateLocalMap");
        if (c.message) {
            EXPECT_TRUE(CreativeScene::Shown(s.man->ErrorHolder)) << c.message;
            EXPECT_EQ(s.man->ErrorText->text, c.message);
            EXPECT_EQ(s.File("CourseAnnMyMap.txt"), "Course\nAnn\n" + std::to_string(c.type) + "\n") << "not saved";
            EXPECT_EQ(s.man->SpawnedObjs.size(), c.ids.size()) << "the player keeps editing";
            s.Press("StopCreating");
            EXPECT_TRUE(CreativeScene::Shown(s.man->CreateUI)) << "the error panel holds the editor";
            s.Press("CloseError");
            EXPECT_FALSE(CreativeScene::Shown(s.man->ErrorHolder));
        } else {
            EXPECT_FALSE(CreativeScene::Shown(s.man->ErrorHolder)) << s.man->ErrorText->text;
            EXPECT_EQ(MapFile::Read(s.File("CourseAnnMyMap.txt")).objects.size(), c.ids.size());
        }
    }
}

TEST(CreativeLibraryFlow, SavingTwiceOverwritesAndCountsOnlyLiveObjects) {
    CreativeScene s;
    s.NewMap("Course", 0);
    s.Place("CheckPoint", {1, 2, 30});
    s.Place("CheckPoint", {12.5f, 3, -40.25f}, {0, 90, 0});
    s.Place("Block", {5, 0, 5});
    s.Press("CreateLocalMap");
    EXPECT_TRUE(s.man->SpawnedObjs.empty()) << "saving clears the editor";
    MapData first = MapFile::Read(s.File("CourseAnnMyMap.txt"));
    ASSERT_TRUE(first.complete);
    EXPECT_EQ(first.declaredCount, 3);
    // Line counts from 0. Five header lines take 0 to 4, the first checkpoint is 5 and the second,
    // checked here, is 6.
    EXPECT_EQ(MapFile::Line(s.File("CourseAnnMyMap.txt"), 6), "CheckPoint,12.5,3,-40.25,0,90,0");

    s.world.Frames(1);
    s.Place("CheckPoint", {0, 0, 10});
    s.Place("CheckPoint", {0, 0, 20});
    GameObject* gone = s.Place("Block", {0, 0, 30});
    // The block is destroyed through the scene and not through the editor's delete handler, so a
    // dead entry must be neither counted nor written.
    s.world.scene().Destroy(gone);
    s.world.Frames(1);
    s.Press("CreateLocalMap");
    std::string text = s.File("CourseAnnMyMap.txt");
    MapData second = MapFile::Read(text);
    EXPECT_TRUE(second.complete);
    EXPECT_EQ(second.declaredCount, 2);
    // The first save had 5 + 3 = 8 lines. Seven now shows that the shorter text replaced the
    // longer one without a leftover tail.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 2) << text;
}

TEST(CreativeLibraryFlow, AMapWithoutATimeLineKeepsTheEditorsTime) {
    CreativeScene s;
    s.NewMap("Short", 0);
    s.Press("StopCreating");
    {
        // Name, owner and type only: no time line and no object count.
        std::ofstream out(s.realm + "ShortAnn", std::ios::binary | std::ios::trunc);
        out << "Short\nAnn\n0\n";
    }
    // Set after leaving the editor, so 42 can survive BuildLocalMap only if loading leaves the
    // time alone when the map has none.
    s.man->ChallengTime = 42;
    s.world.Frames(1);
    s.Press("AssigNewLocalMap", "Short");
    s.Press("BuildLocalMap");
    ASSERT_TRUE(CreativeScene::Shown(s.man->CreateUI));
    EXPECT_EQ(s.man->ChallengTime, 42);
}

TEST(CreativeLibraryFlow, ReopeningRebuildsTheSavedObjects) {
    CreativeScene s;
    s.NewMap("Course", 0);
    s.Press("AddChallengeTime", "15");
    s.Place("CheckPoint", {3, 1, 40});
    s.Place("Ramp", {-7.5f, 0.25f, 12}, {0, 270, 0});
    s.Place("CheckPoint", {3, 1, 80});
    s.Press("CreateLocalMap");
    s.Press("StopCreating");
    // The saved time is 20 + 15 = 35. Putting the editor back to 20 means the 35 expected after
    // reopening must come from the file.
    s.man->ChallengTime = 20;
    s.world.Frames(1);

    s.Press("AssigNewLocalMap", "Course");
    ASSERT_TRUE(CreativeScene::Shown(s.man->MapDialog));
    s.Press("BuildLocalMap");
    EXPECT_FALSE(CreativeScene::Shown(s.man->MapDialog));
    EXPECT_TRUE(CreativeScene::Shown(s.man->CreateUI));
    EXPECT_EQ(s.man->ChallengTime, 35);
    ASSERT_EQ(s.man->SpawnedObjs.size(), 3u);
    const char* ids[] = {"CheckPoint", "Ramp", "CheckPoint"};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = s.man->SpawnedObjs[i].get();
        EXPECT_EQ(go->GetComponent<CreativeBlock>()->NameId, ids[i]);
        EXPECT_EQ(go->transform().parent(), s.man->CreativeSpawnableHolder.get());
    }
    Transform& ramp = s.man->SpawnedObjs[1]->transform();
    EXPECT_LT(Vector3::Distance(ramp.position(), {-7.5f, 0.25f, 12}), 1e-4f);
    // The turn has to read back as 270 and not as -90.
    EXPECT_NEAR(ramp.eulerAngles().y, 270, 1e-3f);
}

TEST(CreativeLibraryFlow, RenameRemovesTheOldFileOnTheNextFrame) {
    CreativeScene s;
    s.NewMap("Course", 0);
    s.Place("CheckPoint", {0, 0, 10});
    s.Place("CheckPoint", {0, 0, 20});
    s.Press("CreateLocalMap");
    s.Press("StopCreating");
    std::string before = s.File("CourseAnnMyMap.txt");

    s.Press("AssigNewLocalMap", "Course");
    s.Press("OpenEditName");
    s.man->EditCreativeNameInput->text = "Circuit";
    s.world.Frames(1);
    ASSERT_TRUE(s.man->CreativeEditNameStartBtn->interactable);
    s.Press("EditName");
    std::string after = s.File("CircuitAnnMyMap.txt");
    // Name and owner are written anew and the rest is carried over byte for byte. With Course and
    // Ann the first two newlines are at 6 and 10, so the old text is compared from 11, the type
    // line.
    EXPECT_EQ(after, "Circuit\nAnn\n" + before.substr(before.find('\n', before.find('\n') + 1) + 1));
    EXPECT_EQ(s.man->LoadedMap, "Circuit");
    EXPECT_TRUE(s.Has("CourseAnnMyMap.txt")) << "kept until the next editor frame";
    s.world.Frames(1);
    EXPECT_FALSE(s.Has("CourseAnnMyMap.txt"));
    EXPECT_TRUE(s.man->PathToDelete.empty());
}

TEST(CreativeLibraryFlow, RenameWhileTwoNeverSavedMapsAreListedRemovesAllThree) {
    CreativeScene s;
    s.NewMap("Course", 0);
    s.Place("CheckPoint", {0, 0, 10});
    s.Place("CheckPoint", {0, 0, 20});
    s.Press("CreateLocalMap");
    s.Press("StopCreating");
    for (const char* draft : {"DraftOne", "DraftTwo"}) {
        s.NewMap(draft, 1);
        s.Press("StopCreating");
    }
    // Opening the list marks both drafts for deletion on the next frame, as they were never saved.
    s.Press("OpenMyMaps");
    s.Press("AssigNewLocalMap", "Course");
    s.Press("OpenEditName");
    s.man->EditCreativeNameInput->text = "Circuit";
    s.world.Frames(1);  // the drafts go here; the list is shown again after the rename
    s.Press("EditName");
    s.world.Frames(1);
    EXPECT_FALSE(s.Has("CourseAnnMyMap.txt")) << "the old name is not pushed out by a listed draft";
    EXPECT_FALSE(s.Has("DraftOneAnnMyMap.txt"));
    EXPECT_FALSE(s.Has("DraftTwoAnnMyMap.txt"));
    EXPECT_TRUE(s.Has("CircuitAnnMyMap.txt"));
    EXPECT_TRUE(s.man->PathToDelete.empty());
}

TEST(CreativeLibraryFlow, AMissingMapShowsTheErrorAndChangesNothing) {
    CreativeScene s;
    // Choosing a map does not look for its file: LoadedMap and the dialog are set, and the error
    // appears when the map is built.
    s.Press("AssigNewLocalMap", "Ghost");
    s.Press("BuildLocalMap");
    EXPECT_TRUE(CreativeScene::Shown(s.man->ErrorHolder));
    EXPECT_TRUE(CreativeScene::Shown(s.man->MapDialog));
    EXPECT_FALSE(CreativeScene::Shown(s.man->CreateUI));
    s.Press("CloseError");

    s.Press("OpenEditName");
    s.man->EditCreativeNameInput->text = "Phantom";
    s.world.Frames(1);
    s.Press("EditName");
    EXPECT_TRUE(CreativeScene::Shown(s.man->ErrorHolder));
    // A failed rename keeps the old name and must not create a Phantom file.
    EXPECT_EQ(s.man->LoadedMap, "Ghost");
    EXPECT_TRUE(s.FolderEmpty());
}

TEST(CreativeLibraryFlow, ListingShowsOwnMapsAndDeletesTheNeverSavedOne) {
    CreativeScene s;
    s.NewMap("Course", 0);
    s.Place("CheckPoint", {0, 0, 10});
    s.Place("CheckPoint", {0, 0, 20});
    s.Press("CreateLocalMap");
    s.Press("StopCreating");
    s.NewMap("Draft", 1);
    s.Press("StopCreating");
    s.world.Frames(1);

    s.Press("OpenMyMaps");
    // Course comes first and Draft second, which the indexes below rely on.
    ASSERT_EQ(s.man->SpawnedLocalBtns.size(), 2u);
    MapBtnSc* draft = s.man->SpawnedLocalBtns[1].get();
    EXPECT_EQ(draft->MapName->text, "Draft");
    EXPECT_EQ(draft->UserName->text, "Ann");
    EXPECT_EQ(draft->MapType->text, "ADVENTURE");
    EXPECT_EQ(s.man->SpawnedLocalBtns[0]->MapType->text, "CHALLENGE");
    EXPECT_TRUE(s.Has("DraftAnnMyMap.txt"));
    s.world.Frames(1);
    EXPECT_FALSE(s.Has("DraftAnnMyMap.txt")) << "the empty map goes on the next frame";
    EXPECT_TRUE(s.Has("CourseAnnMyMap.txt"));

    // The entry's button opens the dialog for its map; deleting refreshes the list.
    s.man->SpawnedLocalBtns[0]->TheBtn->Press();
    EXPECT_EQ(s.man->LoadedMap, "Course");
    ASSERT_TRUE(CreativeScene::Shown(s.man->MapDialog));
    // Deleting a map also removes Main.txt from the same folder, so one is put there first. The
    // temporary stream closes at the end of the statement, so the file is complete before DeletMap
    // runs.
    std::ofstream(s.realm + "Main.txt") << "cached";
    s.Press("DeletMap");
    EXPECT_FALSE(s.Has("CourseAnnMyMap.txt"));
    EXPECT_FALSE(s.Has("Main.txt"));
    // The draft lost its file earlier and Course just now, so the refreshed list has nothing to
    // show.
    EXPECT_TRUE(s.man->SpawnedLocalBtns.empty());
}

}  // namespace
}  // namespace isles
