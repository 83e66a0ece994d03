// Weapons and damage: bullets from a gun hit NPCs and targets, the pool hands out every shot,
// reloads, the turret's shells, the weapon keys and the companion's practice target.
#include <gtest/gtest.h>

#include "NpcFixture.h"
#include "characters/Bullet.h"
#include "characters/Canon.h"
#include "characters/Health.h"
#include "characters/ObjectPoolScript.h"
#include "characters/ShootMe.h"
#include "characters/Suicide.h"
#include "engine/core/Input.h"
#include "world/templates/WeaponTemplates.h"

namespace isles::testing {
namespace {

// A gun on a stand (no character holds it) pointing from `at` along +x.
GunManager* StandGun(NpcScene& s, Vector3 at) {
    GameObject* stand = s.world.scene().Create("Stand");
    // The yaw of 90 turns the stand's forward axis from +z to +x, and the gun, as its child,
    // points the same way.
    stand->transform().SetPositionAndRotation(at, Quaternion::Euler(0, 90, 0));
    GameObject* gun = WeaponTemplates::Gun(s.world.scene(), stand->transform(), GunKind::Pistol, GunOwner::Npc);
    gun->SetActive(true);
    auto* g = gun->GetComponent<GunManager>();
    g->Damage = 10;
    return g;
}

void ShootFor(NpcScene& s, GunManager& gun, float seconds) {
    // Shoot is called once a frame, 90 times for 1.5 seconds; the gun's own FireRate decides how
    // many of those calls fire.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        gun.Shoot();
        s.world.Frames(1);
    }
}

TEST(BulletHits, AnNpcHitRaisesTheWantedLevelWhoeverFired) {
    NpcScene s;
    s.root().SetPosition({30, 1, 0});  // the walker heads for the player, along the line of fire
    NPC* walker = s.Spawn(Outfit::Pedestrian, 8, 0);
    GunManager* gun = StandGun(s, {0, 1.3f, 0});
    s.world.Frames(2);
    // The walker has had two frames to move, so it is put back on the line of fire just before the
    // shot.
    walker->transform().SetPosition({8, 1.05f, 0});
    gun->Shoot();
    s.world.Seconds(0.5f);
    EXPECT_LT(walker->Health, 100);
    EXPECT_EQ(s.manager->WantedStars, 1);
    EXPECT_EQ(gun->Bullets, gun->ClipSize - 1);
}

TEST(BulletHits, ABombTargetIsDestroyedAndShowsItsWreckAbove) {
    NpcScene s;
    // The player stands well to the side, because the shots travel along x at z = 0.
    s.root().SetPosition({0, 1, -20});
    GameObject* bomb = WeaponTemplates::Target(s.world.scene(), 30);
    bomb->transform().SetPosition({10, 0, 0});
    Health* health = bomb->GetComponent<Health>();
    GunManager* gun = StandGun(s, {0, 1, 0});
    ShootFor(s, *gun, 1.5f);
    EXPECT_LE(health->TheHealth, 0);
    ASSERT_TRUE(health->DeadObjs);
    EXPECT_TRUE(health->DeadObjs->activeSelf());
    EXPECT_EQ(health->DeadObjs->transform().position(), (bomb->transform().position() + Vector3{0, 5, 0}));
}

TEST(BulletPool, AGrowingPoolLaunchesEveryShotBeyondItsFirstInstances) {
    NpcScene s;
    GameObject* poolObj = s.world.scene().Create("BulletPool");
    poolObj->tag = "BulletPool";
    ObjectPoolScript* pool = nullptr;
    {
        // The pool's fields are set inside this scope so that they are in place when the pool
        // makes its first three bullets. Set later, they would come too late for pooledAmount to
        // count.
        Scene::ConstructionScope scope(s.world.scene());
        pool = poolObj->AddComponent<ObjectPoolScript>();
        pool->pooledObject = WeaponTemplates::BulletTemplate();
        pool->pooledAmount = 3;
        pool->willGrow = true;
    }
    s.manager->UsePool = true;
    GunManager* gun = StandGun(s, {0, 20, 0});
    // With no delay between shots, each of the six frames below fires one. The first three use up
    // the initial bullets and the other three make the pool grow.
    gun->FireRate = 0;
    for (int shot = 0; shot < 6; ++shot) {
        gun->Shoot();
        s.world.Frames(1);
    }
    int flying = 0;
    for (const Ref<GameObject>& b : pool->pooledObjects) flying += b && b->activeSelf() ? 1 : 0;
    EXPECT_EQ(pool->pooledObjects.size(), 6u) << "three made at start, three grown";
    EXPECT_EQ(flying, 6) << "every counted shot flies";
    EXPECT_EQ(gun->Bullets, gun->ClipSize - 6);

    // The wait outlasts a bullet's lifetime. Pooled bullets must then be inactive but still exist,
    // ready for another shot.
    s.world.Seconds(2.5f);
    for (const Ref<GameObject>& b : pool->pooledObjects) {
        ASSERT_TRUE(b) << "pooled bullets are kept";
        EXPECT_FALSE(b->activeSelf()) << "and put away after their lifetime";
    }
}

TEST(BulletLifetime, ABulletOutsideThePoolIsDestroyedOnTimeout) {
    NpcScene s;
    GunManager* gun = StandGun(s, {0, 30, 0});
    gun->Shoot();
    s.world.Frames(1);
    // A Ref turns false once its object is destroyed, so it can still be asked after the timeout,
    // when a plain pointer would dangle.
    std::vector<Ref<GameObject>> shots;
    for (Bullet* b : s.world.scene().FindObjectsOfType<Bullet>()) shots.emplace_back(&b->gameObject());
    ASSERT_EQ(shots.size(), 1u);
    s.world.Seconds(2.5f);
    EXPECT_FALSE(shots.front()) << "no inactive bullet is left behind";
}

TEST(GunReload, AnEmptyClipRefillsAfterTheReloadTimeUntilTheMagazinesRunOut) {
    NpcScene s;
    s.player->Weapons()->WhichWeapon = 1;
    s.world.Frames(2);
    GunManager* gun = s.model->Guns[1]->GetComponent<GunManager>();
    gun->Mag = 1;
    gun->Bullets = 0;
    s.world.Frames(2);
    EXPECT_TRUE(s.model->ShouldReload);
    // The two checks bracket the reload: about 0.2 seconds before ReloadTime is up the clip is
    // still empty, and about 0.2 seconds after it the clip is full and the one spare magazine is
    // spent.
    s.world.Seconds(gun->ReloadTime - 0.2f);
    EXPECT_EQ(gun->Bullets, 0) << "still reloading";
    s.world.Seconds(0.4f);
    EXPECT_EQ(gun->Bullets, gun->ClipSize);
    EXPECT_EQ(gun->Mag, 0);
    // The clip is emptied again with Mag at 0. Four seconds later it must still be empty, and the
    // model must not be left waiting for a reload.
    gun->Bullets = 0;
    s.world.Seconds(4);
    EXPECT_EQ(gun->Bullets, 0) << "no spare clip left";
    EXPECT_FALSE(s.model->ShouldReload);
}

TEST(WeaponKeys, TheHighestHeldSlotKeyWinsAndFireShootsTheGunInHand) {
    NpcScene s;
    s.world.input().SetKey(Key::Alpha1, true);
    s.world.input().SetKey(Key::Alpha2, true);
    s.world.Frames(2);
    // The keys are released before the check, so the choice of slot 2 has to outlast the key
    // press. One more frame lets the model swap the guns.
    s.world.input().SetKey(Key::Alpha1, false);
    s.world.input().SetKey(Key::Alpha2, false);
    EXPECT_EQ(s.player->Weapons()->WhichWeapon, 2);
    s.world.Frames(1);
    EXPECT_TRUE(s.model->Guns[2]->activeSelf());
    EXPECT_FALSE(s.model->Guns[1]->activeSelf());
    GunManager* rifle = s.model->Guns[2]->GetComponent<GunManager>();
    s.world.input().SetButtonOverride("Fire1", true);
    s.world.Seconds(0.5f);
    s.world.input().SetButtonOverride("Fire1", false);
    EXPECT_LT(rifle->Bullets, rifle->ClipSize);
}

TEST(Turret, FiresEverySecondAndItsShellsRemoveThemselves) {
    NpcScene s;
    GameObject* turret = WeaponTemplates::Turret(s.world.scene());
    turret->transform().SetPosition({0, 50, 0});
    // About five shells are fired in this time. With a life of two seconds only the latest few can
    // still exist, so a count above three would mean that old ones stay behind.
    s.world.Seconds(5.5f);
    const auto shells = s.world.scene().FindObjectsOfType<Suicide>();
    EXPECT_GE(shells.size(), 1u);
    EXPECT_LE(shells.size(), 3u) << "each shell lives two seconds";
}

TEST(ShootMeTarget, TheCompanionAttacksANearStandingTargetAndLetsItGo) {
    NpcScene s;
    NPC* companion = s.Spawn(Outfit::Companion, 2, 0);
    s.player->TheCompanion = &companion->gameObject();
    GameObject* bomb = WeaponTemplates::Target(s.world.scene(), 100);
    bomb->transform().SetPosition({0, 0, 6});
    bomb->AddComponent<ShootMe>();
    s.world.Frames(2);
    EXPECT_EQ(companion->ShootTarget.get(), &bomb->transform());
    // The health is set to zero directly, without a shot, so the companion has to notice by the
    // target's state that it is finished.
    bomb->GetComponent<Health>()->TheHealth = 0;
    s.world.Frames(2);
    EXPECT_FALSE(companion->ShootTarget);
}

}  // namespace
}  // namespace isles::testing
