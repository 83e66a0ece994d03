// The map editor: the placement ray, highlighting, snapping, the editor keys and handler bounds.
#include <gtest/gtest.h>

#include <functional>

#include "CreativeScene.h"
#include "common/RaycastMajor.h"
#include "common/Snap.h"
#include "engine/core/Format.h"
#include "engine/core/Input.h"

namespace isles {
namespace {

using testing::CreativeScene;

/// A 2 m box on the placement ray (the camera looks along +z from the origin); its front face is at z - 1.
GameObject* Target(CreativeScene& s, const std::string& name, Transform* parent = nullptr, float z = 10) {
    // The position is set after parenting. No CreativeBlock is added here, so the caller decides
    // whether the box, a parent or nothing carries one. With z at 10 the ray meets the front face
    // at (0, 0, 9).
    GameObject* go = s.world.scene().Create(name, parent);
    go->transform().SetPosition({0, 0, z});
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    return go;
}

void Tap(CreativeScene& s, Key key) {
    // The frame with the key up is needed too: without it a second tap of the same key would look
    // like one long hold.
    s.world.input().SetKey(key, true);
    s.world.Frames(1);
    s.world.input().SetKey(key, false);
    s.world.Frames(1);
}

void Cast(CreativeScene& s) {
    int which = s.man->WhichObj;
    s.man->RayF->CreativeRaycast(0, 0, s.man->Objs[which].get());
}

TEST(CreativeEditor, PlacementRayRejectsThePlayerThePreviewAndLooseObjects) {
    CreativeScene s;
    Scene& scene = s.world.scene();
    struct Case {
        const char* what;
        // A function rather than a ready object, because the boxes share one spot on the ray and
        // would hide each other if built together.
        std::function<GameObject*()> make;
    };
    const Case cases[] = {
        {"tagged Player",
         [&] {
             // It carries a CreativeBlock so that the tag is the one thing left to disqualify it.
             GameObject* g = Target(s, "Tagged");
             g->AddComponent<CreativeBlock>();
             g->tag = "Player";
             return g;
         }},
        {"part of the player",
         [&] {
             GameObject* g = Target(s, "Limb", &s.player->transform());
             g->AddComponent<CreativeBlock>();
             return g;
         }},
        {"not a block", [&] { return Target(s, "Loose"); }},
        {"inside another preview",
         [&] {
             // The tool is returned instead of the ghost, so destroying it takes the ghost along.
             GameObject* tool = scene.Create("OtherTool");
             tool->AddComponent<CreativeTool>();
             Target(s, "Ghost", &tool->transform())->AddComponent<CreativeBlock>();
             return tool;
         }},
        {"the selected preview",
         [&] {
             s.man->AssignPart(s.IndexOf("Block"));
             Transform* ghost = s.man->SelectedTool()->TargetObj.get();
             // The pivot is at y -1 and the collider centre 1 above it, so the box spans y -1 to 1
             // and the ray runs through its middle.
             ghost->SetPosition({0, -1, 10});
             auto* box = ghost->gameObject().AddComponent<BoxCollider>();
             box->SetSize({2, 2, 2});
             box->SetCenter({0, 1, 0});
             ghost->gameObject().AddComponent<CreativeBlock>();
             return &s.man->SelectedTool()->gameObject();
         }},
    };
    for (const Case& c : cases) {
        // Set to true beforehand, so the false expected below proves that the cast cleared an old
        // hit.
        s.man->RayF->HasHit = true;
        GameObject* made = c.make();
        Cast(s);
        EXPECT_FALSE(s.man->RayF->HasHit) << c.what;
        EXPECT_FALSE(s.man->RayF->HitObj) << c.what;
        // Left in place, the box would still stand on the ray in the next case. The selected
        // preview is one of the manager's own Objs and has to survive.
        if (std::string(c.what) != "the selected preview") scene.DestroyImmediate(made);
    }
    // The same ray finds a block once nothing disqualifies it, and reports the block's root.
    s.man->AssignPart(0);
    // The collider is on the child and the CreativeBlock on the parent, so getting root back shows
    // the search climbing from the collider to the block.
    GameObject* root = scene.Create("Root");
    root->AddComponent<CreativeBlock>();
    Target(s, "Part", &root->transform());
    Cast(s);
    EXPECT_TRUE(s.man->RayF->HasHit);
    EXPECT_EQ(s.man->RayF->HitObj.get(), root);
}

TEST(CreativeEditor, TheRayFindsTheBlockAndHighlightsAllButTerrain) {
    CreativeScene s;
    s.NewMap("Course", 3);
    // The pivot is below the ray, which enters the block's side at z 8, 2 m in front of the pivot.
    GameObject* block = s.Place("Block", {0, -2, 10});
    auto* look = block->GetComponent<CreativeBlock>();
    // Taken before the first cast, since afterwards sharedMaterial holds a highlight.
    auto normal = look->TheMeshes.front()->sharedMaterial;
    s.man->AssignPart(0);
    s.world.Frames(1);
    Cast(s);
    ASSERT_TRUE(s.man->RayF->HasHit);
    EXPECT_EQ(s.man->RayF->HitObj.get(), block);
    EXPECT_NEAR(s.man->RayF->HitPos.z, 8, 1e-3f);
    EXPECT_EQ(block->transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_EQ(look->TheMeshes.front()->sharedMaterial, s.man->HighlightMat);

    s.man->AssignPart(s.IndexOf("Ramp"));
    Cast(s);
    EXPECT_EQ(block->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(look->TheMeshes.front()->sharedMaterial, s.man->RotateMat);
    s.man->AssignPart(0);
    // The face is 8 m away, so a reach of 5 misses it.
    s.man->RayF->Dist = 5;
    Cast(s);
    EXPECT_EQ(look->TheMeshes.front()->sharedMaterial, normal) << "nothing in reach: every highlight undone";
    EXPECT_EQ(block->transform().localScale(), Vector3(1, 1, 1));
    s.man->RayF->Dist = 80;
    s.world.scene().DestroyImmediate(block);
    s.man->PruneSpawnedObjs();
    Cast(s);
    EXPECT_FALSE(s.man->RayF->HasHit);

    GameObject* ground = s.Place("Terrain", {0, -0.5f, 20});
    s.world.Frames(1);
    auto* groundLook = ground->GetComponent<CreativeBlock>();
    auto groundMat = groundLook->TheMeshes.front()->sharedMaterial;
    // Selecting and placing highlight differently, so both are tried; terrain must be hit in both
    // and changed in neither.
    for (int which : {0, s.IndexOf("Ramp")}) {
        s.man->AssignPart(which);
        Cast(s);
        ASSERT_TRUE(s.man->RayF->HasHit);
        EXPECT_EQ(ground->transform().localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(groundLook->TheMeshes.front()->sharedMaterial, groundMat);
    }
}

TEST(CreativeEditor, NearestSnapPointWinsAndALaterPointWinsATie) {
    CreativeScene s;
    GameObject* block = Target(s, "Snappy");
    block->AddComponent<CreativeBlock>();
    auto* snap = block->AddComponent<Snap>();
    struct Case {
        std::vector<Vector3> points;  // offsets from the hit point (0, 0, 9)
        int expected;
    };
    // In the first case the distances are 5, 1 and 1, and index 2 beats index 1 by coming later.
    // In the second they are 1, 1 and 3, giving 1. In the third, 0.5 and 2, the later point is
    // farther and loses.
    const Case cases[] = {
        {{{5, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, 2},
        {{{0, 1, 0}, {0, -1, 0}, {3, 0, 0}}, 1},
        {{{0, 0.5f, 0}, {2, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        // Points of earlier cases stay in the scene, but off the list they no longer take part.
        snap->SnapObjs.clear();
        for (Vector3 p : c.points) {
            GameObject* point = s.world.scene().Create("SnapPoint", &block->transform());
            point->transform().SetPosition(Vector3{0, 0, 9} + p);
            snap->SnapObjs.emplace_back(&point->transform());
        }
        // Every case hits the same point, (0, 0, 9). Moving PrevHit away forces a new search;
        // otherwise the index of the previous case would remain.
        s.man->RayF->PrevHit = {0, 0, -100};
        Cast(s);
        EXPECT_EQ(s.man->RayF->WhichSnap, c.expected);
    }
    // No case has eight points, so 7 cannot come from a search.
    s.man->RayF->WhichSnap = 7;
    Cast(s);
    EXPECT_EQ(s.man->RayF->WhichSnap, 7) << "the same hit point is not searched again";
}

TEST(CreativeEditor, RCyclesThePreviewSnapPointAndThePreviewJoinsTheHitBlock) {
    CreativeScene s;
    s.NewMap("Course", 3);
    GameObject* block = s.Place("Block", {0, -2, 10});
    Snap* own = s.man->Objs[s.man->WhichObj]->GetComponentInChildren<Snap>();
    ASSERT_NE(own, nullptr);
    // Two points are enough to see both the step and the wrap in two presses.
    own->SnapObjs.resize(2);
    s.world.Frames(1);
    ASSERT_TRUE(s.man->RayF->HasHit);
    std::vector<int> seen{s.man->WhichSnap};
    for (int i = 0; i < 2; ++i) {
        Tap(s, Key::R);
        seen.push_back(s.man->WhichSnap);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
    Snap* other = block->GetComponent<Snap>();
    // The preview's current point and the hit block's nearest point must coincide to within a
    // millimetre, so the whole preview has been shifted.
    Vector3 joined = own->SnapObjs[s.man->WhichSnap]->position();
    EXPECT_LT(Vector3::Distance(joined, other->SnapObjs[s.man->RayF->WhichSnap]->position()), 1e-3f);

    s.man->AssignPart(0);
    s.man->WhichSnap = 1;
    Tap(s, Key::R);
    EXPECT_EQ(s.man->WhichSnap, 1) << "R only cycles while snapping";
}

TEST(CreativeEditor, DeletingNeedsTheSelectionToolAndANonStaticBlock) {
    CreativeScene s;
    s.NewMap("Course", 3);
    GameObject* block = s.Place("Block", {0, -2, 10});
    s.world.Frames(1);
    EXPECT_FALSE(CreativeScene::Shown(s.man->HighLightBtns));
    EXPECT_TRUE(CreativeScene::Shown(s.man->HighLightRotBtns));
    s.Press("DeleteBlock");
    Tap(s, Key::Delete);
    ASSERT_TRUE(Ref<GameObject>(block)) << "not in placing mode";

    block->GetComponent<CreativeBlock>()->IsStatic = true;
    s.man->AssignPart(0);
    s.world.Frames(1);
    EXPECT_FALSE(CreativeScene::Shown(s.man->HighLightBtns));
    s.Press("DeleteBlock");
    Tap(s, Key::Delete);
    ASSERT_TRUE(Ref<GameObject>(block)) << "static blocks stay";

    // Taken while the block is alive. It turns empty on destruction, whereas the raw pointer must
    // not be followed after that.
    Ref<GameObject> ref(block);
    block->GetComponent<CreativeBlock>()->IsStatic = false;
    s.world.Frames(1);
    EXPECT_TRUE(CreativeScene::Shown(s.man->HighLightBtns));
    Tap(s, Key::Delete);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(s.man->SpawnedObjs.empty());
}

TEST(CreativeEditor, FPlacesOnTheEditorScreenButNotWhileANameIsTyped) {
    CreativeScene s;
    s.man->AssignPart(s.IndexOf("Cube"));
    Tap(s, Key::F);
    EXPECT_TRUE(s.man->SpawnedObjs.empty()) << "the main menu is showing";
    s.NewMap("Course", 3);
    s.man->AssignPart(s.IndexOf("Cube"));
    Tap(s, Key::F);
    ASSERT_EQ(s.man->SpawnedObjs.size(), 1u);
    EXPECT_EQ(s.man->SpawnedObjs[0]->GetComponent<CreativeBlock>()->NameId, "Cube");
    s.man->EditCreativeNameInput->gameObject().SetActive(true);
    // With the field focused, F is a letter of the name, so the count must stay at 1.
    s.man->EditCreativeNameInput->ActivateInputField();
    Tap(s, Key::F);
    EXPECT_EQ(s.man->SpawnedObjs.size(), 1u);
    s.man->EditCreativeNameInput->DeactivateInputField();
}

TEST(CreativeEditor, RotationAndChallengeTimeStayInBounds) {
    CreativeScene s;
    struct Case {
        int start, add, expected;
    };
    // The step is held between 0 and 90: 90 - 100 = -10 becomes 0 and 90 + 100 = 190 becomes 90,
    // while 30 + 15 = 45 passes unchanged.
    for (Case c : {Case{90, -100, 0}, Case{90, 100, 90}, Case{30, 15, 45}, Case{0, -15, 0}}) {
        s.man->RotateAmount = c.start;
        s.Press("AddRotateAmount", std::to_string(c.add));
        EXPECT_EQ(s.man->RotateAmount, c.expected) << c.start << " + " << c.add;
    }
    struct TimeCase {
        float start, add, expected;
    };
    // The lower limit is 5, where 20 - 100 and 5 - 1 both end. 7 - 1.5 = 5.5 shows that fractions
    // are kept.
    for (TimeCase c : {TimeCase{20, -100, 5}, TimeCase{20, 10, 30}, TimeCase{5, -1, 5}, TimeCase{7, -1.5f, 5.5f}}) {
        s.man->ChallengTime = c.start;
        s.Press("AddChallengeTime", Format::G7(c.add));
        EXPECT_FLOAT_EQ(s.man->ChallengTime, c.expected);
    }

    s.man->AssignPart(s.IndexOf("Ramp"));
    s.man->RotateAmount = 45;
    // The argument gives the sign and RotateAmount the size: 1 times 45 about y and -1 times 45
    // about x give (-45, 45, 0).
    s.Press("RotY", "1");
    s.Press("RotX", "-1");
    CreativeTool* tool = s.man->SelectedTool();
    EXPECT_EQ(tool->LocalRot, Vector3(-45, 45, 0));
    s.Press("ResetRot");
    EXPECT_EQ(tool->LocalRot, Vector3(0, 0, 0));
    EXPECT_EQ(s.man->RotateAmount, 90);
}

TEST(RaycastMajor, ScansOriginsInOrderAndSkipsThePlayer) {
    CreativeScene s;
    Scene& scene = s.world.scene();
    GameObject* probeObj = scene.Create("Probe", &s.player->transform());
    auto* probe = probeObj->AddComponent<RaycastMajor>();
    auto origin = [&](Vector3 at) {
        GameObject* o = scene.Create("Origin", &probeObj->transform());
        o->transform().SetPositionAndRotation(at, Quaternion::Euler(90, 0, 0));  // looking down
        probe->CheckPos.emplace_back(&o->transform());
    };
    origin({100, 0, 0});  // nothing below
    origin({0, 0, 30});   // above a box tagged Player
    origin({0, 0, 10});   // above the ground
    GameObject* playerBox = Target(s, "PlayerBox", nullptr, 30);
    // The top face is now at -3 + 1 = -2. The ground box gets the same height, so the two differ
    // in tag and z.
    playerBox->transform().SetPosition({0, -3, 30});
    playerBox->tag = "Player";
    Target(s, "Ground", nullptr, 10)->transform().SetPosition({0, -3, 10});
    // The probe scans by itself in this time. The first origin finds nothing, the second a Player
    // box that does not count, and the third gives the hit at (0, -2, 10).
    s.world.Seconds(0.2f);
    ASSERT_TRUE(probe->HasHit);
    EXPECT_NEAR(probe->HitPos.z, 10, 1e-3f);
    EXPECT_NEAR(probe->HitPos.y, -2, 1e-3f);

    // Checking one origin directly replaces the earlier result, so a miss has to clear HasHit.
    probe->Check(0);
    EXPECT_FALSE(probe->HasHit);
    probe->Check(2);
    EXPECT_TRUE(probe->HasHit);
}

}  // namespace
}  // namespace isles
