/*
 * Builds the vehicles, characters and creative blocks from their templates in a bare test world
 * and checks the parts, tags, layers and colliders they must carry. The vehicle and block tests
 * loop over their catalogues, so a new entry is checked without a change here, while the count
 * test fixes exact numbers for several kinds. LookOf reduces a model to text, and a set of those
 * texts shows when two models look the same.
 */
#include <gtest/gtest.h>

#include <set>

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "world/templates/CharacterTemplates.h"
#include "world/templates/CreativeCatalog.h"
#include "world/templates/Layers.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

// What a vehicle looks like: its parts' colours and sizes, order included.
std::string LookOf(GameObject& root) {
    std::string out;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        Color c = r->sharedMaterial->color;
        Vector3 s = r->transform().lossyScale();
        // Colours are rounded to two decimals and sizes to one, so two models must differ by more
        // than a trace: widths of 1.01 and 1.04 both print as 1.0. Every renderer needs a
        // material, since its colour is read without a check.
        out += fmt::format("{:.2f},{:.2f},{:.2f}:{:.1f},{:.1f},{:.1f};", c.r, c.g, c.b, s.x, s.y, s.z);
    }
    return out;
}

TEST(Templates, EveryVehicleHasItsSeatsTargetsSpotsAndColliders) {
    testing::TestWorld world;
    std::set<std::string> looks;
    for (const VehicleSpec& spec : VehicleCatalog::All()) {
        GameObject* v = world.scene().Instantiate(VehicleTemplates::For(spec.model));
        ASSERT_NE(v, nullptr) << spec.name;
        SCOPED_TRACE(spec.name);
        Transform& t = v->transform();
        EXPECT_EQ(v->layer, layers::kDefault);
        // Boats and aircraft carry the tag "Car" too; only trailers and the police car differ.
        const char* tag = spec.kind == VehicleKind::Trailer ? "Untagged" : spec.model == VehicleModel::PoliceCar ? "CopCar" : "Car";
        EXPECT_EQ(v->tag, tag);
        ASSERT_NE(v->GetComponent<Rigidbody>(), nullptr);
        EXPECT_FLOAT_EQ(v->GetComponent<Rigidbody>()->mass, spec.massKg);
        auto boxes = v->GetComponents<BoxCollider>();
        ASSERT_EQ(boxes.size(), 2u);
        // With exactly two boxes, unequal flags mean one solid box and one trigger, in either
        // order.
        EXPECT_NE(boxes[0]->isTrigger(), boxes[1]->isTrigger());
        for (const char* child : {"CameraSpot", "ShopCameraSpot", "MapIconAnchor", "GrapplePointFront", "GrapplePointBack"})
            EXPECT_NE(t.Find(child), nullptr) << child;
        EXPECT_EQ(t.Find("MapIconAnchor")->gameObject().layer, layers::kMapIcons);
        EXPECT_LT(spec.grappleMultiplier, 0.f);
        // Two roles with six parts each make twelve names, from "DriverSeat" to "PassengerExit".
        // Trailers are exempt.
        if (spec.kind != VehicleKind::Trailer)
            for (const char* role : {"Driver", "Passenger"})
                for (const char* part : {"Seat", "LeftHand", "RightHand", "LeftFoot", "RightFoot", "Exit"})
                    EXPECT_NE(t.Find(std::string(role) + part), nullptr) << role << part;
        // The buggy is the one car that may lack a driver's door.
        if (spec.kind == VehicleKind::Car && spec.model != VehicleModel::Buggy) EXPECT_NE(t.Find("DriverDoor"), nullptr);
        if (spec.kind == VehicleKind::Trailer) EXPECT_NE(t.Find("Hitch"), nullptr);
        if (spec.kind == VehicleKind::Helicopter || spec.kind == VehicleKind::SimHelicopter) {
            EXPECT_NE(t.Find("MainRotor"), nullptr);
            EXPECT_NE(t.Find("TailRotor"), nullptr);
        }
        size_t wheels = v->GetComponentsInChildren<WheelCollider>().size();
        if (VehicleCatalog::IsRoadKind(spec.kind) || spec.kind == VehicleKind::Trailer) EXPECT_GE(wheels, 2u);
        // The insert reports false when the set already holds the same text, so the second of two
        // matching models fails.
        EXPECT_TRUE(looks.insert(LookOf(*v)).second) << "looks like another model";
    }
    // The vehicles from the loop are still in the scene, so this one can be found by its name.
    EXPECT_NE(world.scene().Find("Simulated Helicopter")->transform().Find("Cockpit"), nullptr);
}

TEST(Templates, CatalogueHasEveryKindTheIssueCounts) {
    // The kind's number is the index, so a new kind numbered 9 or more needs a longer array.
    int counts[9] = {};
    for (const VehicleSpec& s : VehicleCatalog::All()) ++counts[static_cast<int>(s.kind)];
    EXPECT_GE(counts[static_cast<int>(VehicleKind::Car)], 8);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::Trailer)], 3);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::Motorbike)], 2);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::Boat)], 3);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::Seaplane)], 1);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::Aeroplane)], 2);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::Helicopter)], 2);
    EXPECT_EQ(counts[static_cast<int>(VehicleKind::SimHelicopter)], 1);
    EXPECT_FLOAT_EQ(VehicleCatalog::Get(VehicleModel::Helicopter).massKg, 2000);
    // Gathers the distinct car masses. Looking up 1500 and 2500 exactly works because a float
    // holds both without rounding.
    std::set<float> carMasses;
    for (const VehicleSpec& s : VehicleCatalog::All())
        if (s.kind == VehicleKind::Car) carMasses.insert(s.massKg);
    EXPECT_TRUE(carMasses.count(1500) && carMasses.count(2500));
}

TEST(Templates, HumanoidsHaveARagdollPerBoneAndDistinctOutfits) {
    testing::TestWorld world;
    std::set<std::string> looks;
    for (Outfit o : {Outfit::Player, Outfit::Pedestrian, Outfit::Police, Outfit::Zombie, Outfit::Companion}) {
        GameObject* model = CharacterTemplates::Humanoid(world.scene(), o);
        EXPECT_EQ(model->layer, layers::kCharacter);
        for (const std::string& bone : CharacterTemplates::BoneNames()) {
            Transform* b = model->transform().Find(bone);
            ASSERT_NE(b, nullptr) << bone;
            auto* rb = b->gameObject().GetComponent<Rigidbody>();
            ASSERT_NE(rb, nullptr) << bone;
            // A kinematic body with its collider switched off leaves the ragdoll at rest: physics
            // neither moves the bone nor lets it hit anything.
            EXPECT_TRUE(rb->isKinematic);
            Collider* col = b->gameObject().GetComponent<Collider>();
            ASSERT_NE(col, nullptr) << bone;
            EXPECT_FALSE(col->enabled()) << bone;
            auto* joint = b->gameObject().GetComponent<CharacterJoint>();
            // The hips are the root of the chain and have no joint. Any other bone must be joined
            // to the body on its direct parent, so an extra object without a body between two
            // bones would break this.
            EXPECT_EQ(joint != nullptr, bone != "Hips") << bone;
            if (joint) EXPECT_EQ(joint->connectedBody.get(), b->parent()->gameObject().GetComponent<Rigidbody>()) << bone;
        }
        EXPECT_TRUE(model->transform().Find("Head")->IsChildOf(*model->transform().Find("Neck")));
        // Looks are compared among the five outfits only, in a set apart from the vehicles'.
        EXPECT_TRUE(looks.insert(LookOf(*model)).second);
    }
    GameObject* player = CharacterTemplates::Player(world.scene());
    EXPECT_EQ(player->tag, "Player");
    for (const char* child : {"GroundCheck", "ModelHolder", "HandTarget", "RightHandHold", "WeaponHolder", "BuoyancyPoint"})
        EXPECT_NE(player->transform().Find(child), nullptr) << child;
    EXPECT_NE(player->transform().Find("ModelHolder")->Find("Hips"), nullptr);
    EXPECT_EQ(CharacterTemplates::Npc(world.scene(), Outfit::Police)->tag, "CopNPC");
    // Zombies share the general tag, while the police have their own.
    EXPECT_EQ(CharacterTemplates::Npc(world.scene(), Outfit::Zombie)->tag, "NPC");
}

TEST(Templates, CreativeBlocksHaveSnapPointsAndCollisionFreePreviews) {
    testing::TestWorld world;
    const auto& entries = CreativeCatalog::Entries();
    EXPECT_GE(entries.size(), 30u);
    for (const char* id : {"Block", "Ramp", "Wall", "Loop", "CheckPoint", "StartPos", "AdventureCards", "AutoRepair", "Coins", "Terrain"})
        EXPECT_NE(CreativeCatalog::Find(id), nullptr) << id;
    std::set<std::string> ids;
    std::vector<GameObject*> previews;
    for (const CatalogEntry& e : entries) {
        // Ids must be unique, since the catalogue is searched by them.
        EXPECT_TRUE(ids.insert(e.nameId).second) << e.nameId;
        GameObject* placed = world.scene().Instantiate(e.placed);
        EXPECT_TRUE(layers::IsWorldGeometryLayer(placed->layer)) << e.nameId;
        EXPECT_FALSE(placed->GetComponentsInChildren<MeshRenderer>().empty()) << e.nameId;
        // The previews are only gathered here and checked after a frame has run, so the test sees
        // them as they stand then, not at the moment of their creation.
        previews.push_back(world.scene().Instantiate(e.preview));
    }
    // The search is by object name, so an instance must bear its catalogue id as its name.
    for (const char* id : {"Block", "Ramp", "Wall", "Loop", "Terrain", "Pillar"})
        EXPECT_NE(world.scene().Find(id)->transform().Find("SnapPoint0"), nullptr) << id;
    world.Frames(1);
    // The check reaches through all the children, so a collider on a nested part fails as well.
    for (GameObject* p : previews) EXPECT_TRUE(p->GetComponentsInChildren<Collider>(true).empty()) << p->name;
}

}  // namespace
}  // namespace isles
