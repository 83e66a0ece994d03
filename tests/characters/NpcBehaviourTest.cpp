// NPC behaviour: pedestrians on their routes, police hunting a wanted player, zombies, the
// companion, knock-downs, removal and the fall rescue.
#include <gtest/gtest.h>

#include "NpcFixture.h"
#include "engine/physics/Collision.h"

namespace isles::testing {
namespace {

// Records each change of the walker's destination index. With three points, forward gives 0, 1, 2,
// 0, and reverse wraps from 0 to the last index: 0, 2, 1, 0.
TEST(NpcPedestrian, WalksItsRouteForwardOrBackward) {
    struct Case {
        bool reverse;
        std::vector<int> visits;
    };
    for (const Case& c : {Case{false, {0, 1, 2, 0}}, Case{true, {0, 2, 1, 0}}}) {
        NpcScene s(true);
        // Moves the player well off the route, so that he does not stand in the walker's way.
        s.root().SetPosition({0, 1, -30});
        NPC* walker = s.Spawn(Outfit::Pedestrian, 0, 0);
        walker->Destinations = s.Route({{0, 0, 0}, {14, 0, 0}, {7, 0, 12}});
        walker->IsReverse = c.reverse;
        std::vector<int> seen{walker->WhichDest};
        // The 2400 frames are only an upper limit. A walker that gets stuck leaves a shorter list,
        // which fails the comparison below.
        for (int frame = 0; frame < 60 * 40 && seen.size() < c.visits.size(); ++frame) {
            s.world.Frames(1);
            if (walker->WhichDest != seen.back()) seen.push_back(walker->WhichDest);
        }
        EXPECT_EQ(seen, c.visits) << (c.reverse ? "reversed" : "forward");
        EXPECT_FALSE(walker->IsDead);
    }
}

// Goes through the whole hunt in order: idle without stars, attack with one star, then back to
// unarmed and without a target.
TEST(NpcPolice, HuntsAndShootsAWantedPlayerAndStopsOnceTheWantedLevelIsGone) {
    NpcScene s;
    NPC* cop = s.Spawn(Outfit::Police, 0, 20);
    s.world.Seconds(1);
    EXPECT_FALSE(cop->IsAttacking) << "nobody is wanted";
    s.manager->WantedStars = 1;
    s.world.Seconds(6);
    EXPECT_TRUE(cop->IsAttacking);
    EXPECT_EQ(cop->ShootTarget.get(), &s.root());
    EXPECT_LT(FlatDistance(cop->transform().position(), s.root().position()), 12) << "the officer closes in";
    EXPECT_EQ(cop->Weapons()->WhichWeapon, cop->WhichWeaponAttack);
    EXPECT_LT(s.player->Health, 100) << "and his bullets hit";

    s.player->Health = 0;  // the player dies: the hub clears the wanted level
    // The test does not reset the stars itself. These frames give the manager time to clear them
    // and the officer time to react to that.
    s.world.Frames(3);
    EXPECT_EQ(s.manager->WantedStars, 0);
    EXPECT_FALSE(cop->IsAttacking);
    EXPECT_FALSE(cop->ShootTarget) << "the officer forgets the player";
    EXPECT_EQ(cop->Weapons()->WhichWeapon, 0);
    EXPECT_FALSE(cop->Weapons()->IsShooting);
}

TEST(NpcZombie, WalksAtThePlayer) {
    NpcScene s;
    NPC* zombie = s.Spawn(Outfit::Zombie, 10, 25);
    const float before = FlatDistance(zombie->transform().position(), s.root().position());
    s.world.Seconds(4);
    // Closing more than 6 m in 4 seconds means an average above 1.5 m/s; the scene has no navmesh,
    // so the zombie manages without one.
    EXPECT_LT(FlatDistance(zombie->transform().position(), s.root().position()), before - 6);
}

TEST(NpcCompanion, FollowsHoldsHandsAndBoardsWithThePlayer) {
    NpcScene s;
    NPC* companion = s.Spawn(Outfit::Companion, 6, 6);
    // Spawning the companion does not link it to the player; this assignment does.
    s.player->TheCompanion = &companion->gameObject();
    s.world.Seconds(5);
    EXPECT_LT(FlatDistance(companion->transform().position(), s.root().position()), 1.5f);
    EXPECT_TRUE(companion->HoldHand);
    EXPECT_TRUE(s.player->HandHold) << "off the navmesh the two walk hand in hand";

    GameObject* car = s.Vehicle("Car", {3, 1, 0});
    auto* vm = car->GetComponent<VehicleManagerOld>();
    GameObject* door = s.world.scene().Create("RightDoor", &car->transform());
    // With the car at x 3, the door ends up at about x 1.5, between the car and the player's side
    // of the scene.
    door->transform().SetLocalPosition({-1.5f, 0, 0});  // on the companion's side
    vm->RightDoor = &door->transform();
    GameObject* seat = s.world.scene().Create("PSeat", &car->transform());
    seat->transform().SetLocalPosition({0.5f, 0.5f, 0});
    vm->PSeat = &seat->transform();
    s.player->ForceEnterVehicle(*car);
    // Only the player is put into the car directly. The companion gets these seconds to reach the
    // door and board by itself.
    s.world.Seconds(4);
    EXPECT_EQ(companion->TheVehicle.get(), car);
    EXPECT_TRUE(companion->InVehicle);
    EXPECT_FALSE(vm->AIDriver) << "the companion rides as passenger";
    EXPECT_LT(Vector3::Distance(companion->transform().position(), seat->transform().position()), 0.01f);

    s.player->ExitVehicleActions();
    s.world.Frames(3);
    EXPECT_FALSE(companion->TheVehicle) << "and leaves with him";
}

// Speeds of 4 and 8 m/s lie on either side of the limit. The slower hit changes nothing, and the
// faster one costs 40 of 100 health.
TEST(NpcImpact, ACarFasterThanFiveMetresPerSecondKnocksDownAndHurts) {
    struct Case {
        float speed;
        bool down;
        float health;
    };
    for (const Case c : {Case{4, false, 100}, Case{8, true, 60}}) {
        NpcScene s;
        NPC* walker = s.Spawn(Outfit::Pedestrian, 0, 20);
        s.world.Frames(2);
        GameObject* car = s.world.scene().Create("Car");
        auto* rb = car->AddComponent<Rigidbody>();
        rb->velocity = {c.speed, 0, 0};
        // The collision is made by hand and delivered directly. The car has no collider, so the
        // physics cannot add a second hit.
        Collision hit;
        hit.rigidbody = rb;
        hit.gameObject = car;
        walker->OnCollisionEnter(hit);
        EXPECT_EQ(walker->IsRagdoll, c.down) << c.speed << " m/s";
        EXPECT_FLOAT_EQ(walker->Health, c.health);
        if (!c.down) continue;
        s.world.Seconds(0.5f);
        EXPECT_FALSE(walker->TheModelN->Anim->enabled()) << "limp";
        // Long enough for the body to come to rest and for the walker to get up again.
        s.world.Seconds(6);
        EXPECT_FALSE(walker->IsRagdoll) << "and up again once the body rests";
    }
}

TEST(NpcRemoval, FarOrDeadNpcsGoAfterTwoSecondsButTheCompanionStays) {
    NpcScene s;
    NPC* far = s.Spawn(Outfit::Pedestrian, 0, 60);
    NPC* dead = s.Spawn(Outfit::Pedestrian, 0, 10);
    // The companion is both far away and at zero health, so it meets both reasons for removal and
    // must still stay, even though it was never assigned to the player.
    NPC* companion = s.Spawn(Outfit::Companion, 60, 0);
    // These references turn empty when their NPC is destroyed, whereas the raw pointers would
    // dangle, so only the references are used after the removal.
    Ref<NPC> farRef(far), deadRef(dead);
    dead->Health = 0;
    companion->Health = 0;
    s.world.Seconds(1);
    EXPECT_TRUE(farRef && deadRef) << "two seconds' grace";
    EXPECT_EQ(s.manager->TheNpcScript.size(), 3u);
    s.world.Seconds(1.5f);
    EXPECT_FALSE(farRef);
    EXPECT_FALSE(deadRef);
    EXPECT_FALSE(companion->IsDead);
    EXPECT_EQ(s.manager->TheNpcScript.size(), 1u) << "the registry drops the removed NPCs";
}

TEST(NpcFallRescue, ABodyLostBelowTheWorldStandsOnTheGroundBelow) {
    NpcScene s;
    GameObject* roof = s.world.scene().Create("Roof");
    // Centred at 9.5 and 1 m thick, the roof has its top at 10. The walker's origin stands about 1
    // m above its footing, hence the expected 11.
    roof->transform().SetPosition({30, 9.5f, 0});
    roof->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    NPC* walker = s.Spawn(Outfit::Pedestrian, 30, 2);
    s.world.Frames(2);
    // Hips and root are both put below the floor, so that the whole body counts as lost. The
    // walker began under the roof but is placed on top of it.
    walker->TheModelN->Hips->SetPosition({30, -12, 0});
    walker->transform().SetPosition({30, -12, 0});
    s.world.Frames(1);
    EXPECT_NEAR(walker->transform().position().y, 11, 0.3f) << "on the roof, not inside it at 5 m";
    EXPECT_FALSE(walker->IsRagdoll);
}

}  // namespace
}  // namespace isles::testing
