// The camera rig: pitch clamp, following, and the hand-over to the follow camera in a vehicle.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "characters/FollowTargetCamera.h"
#include "common/PrefsKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "characters/WeaponManager.h"
#include "vehicles/CustomCar.h"

namespace isles::testing {
namespace {

// Angles may come in on either side of zero but come out within 0 to 360, so the lower limit of
// -30 reads as 330. 300 means -60, lies below that limit and gives 330; 340 means -20, is inside
// the range and stays 340; 75 is cut to 60.
TEST(TheCamClamp, PitchStaysWithinTheLimits) {
    struct Case {
        float angle, expected;
    };
    for (const Case c : {Case{30, 30}, Case{75, 60}, Case{-10, 350}, Case{300, 330}, Case{340, 340}, Case{-45, 330}})
        EXPECT_FLOAT_EQ(TheCam::ClampAngle2(c.angle, -30, 60), c.expected) << c.angle;
}

TEST(TheCamFollow, TheRigFollowsThePlayerAndGlidesToItsSpot) {
    PlayerScene s;
    s.root().SetPosition({10, 1, 5});
    s.world.Seconds(2);
    EXPECT_LT(Vector3::Distance(s.cam->transform().position(), s.root().position()), 0.2f);
    EXPECT_LT(Vector3::Distance(s.cam->Cam->position(), s.cam->OrigiPos->position()), 0.05f);
    EXPECT_EQ(s.cam->TheMuzzle.get(), s.cam->Muzzle.get());
}

TEST(TheCamSettings, ViewSettingsComeFromThePreferences) {
    PlayerScene s;
    Prefs::SetFloat(std::string(PrefsKeys::ViewDistance), 750);
    Prefs::SetFloat(std::string(PrefsKeys::SoundVolume), 0.25f);
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(s.cam->Cam->gameObject().GetComponent<Camera>()->farClipPlane, 750);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.25f);
    // The volume is static and outlives the scene, so it goes back to 1 for the tests that run
    // after this one.
    AudioListener::volume = 1;
}

TEST(TheCamSettings, KeysNeverWrittenReadAsZero) {
    PlayerScene s;
    s.world.Frames(1);
    // No ViewDistance has been written in this scene, and the camera takes the resulting 0 as it
    // is, without a fallback of its own.
    EXPECT_FLOAT_EQ(s.cam->Cam->gameObject().GetComponent<Camera>()->farClipPlane, 0) << "the settings' first run writes 5000";
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    AudioListener::volume = 1;
}

TEST(TheCamVehicle, HandsTheViewToTheFollowCameraAfterTenQuietSecondsAndTakesItBack) {
    PlayerScene s;
    GameObject* car = s.Vehicle("Car", {30, 1, 0});
    car->AddComponent<CustomCar>();
    s.player->ForceEnterVehicle(*car);
    s.world.Frames(3);
    auto& follow = *s.cam->VehicleCamera;

    // A look restarts the ten-second wait. Nine seconds after it the view is still manual; another
    // 1.5 make 10.5, which is past the limit.
    s.world.input().SetAxisOverride("Mouse X", 1);
    s.world.Frames(2);
    EXPECT_FALSE(follow.enabled()) << "looking around keeps the view manual";
    s.world.input().SetAxisOverride("Mouse X", 0);
    s.world.Seconds(9);
    EXPECT_FALSE(follow.enabled()) << "still within ten seconds of the last look";
    // The timestamp lies ahead of the clock while the wait is running, so it is a deadline and not
    // the time of the last look.
    EXPECT_GT(s.cam->VehicleTimestamp, s.world.engine().time().time);
    s.world.Seconds(1.5f);
    EXPECT_TRUE(follow.enabled()) << "handed over after ten quiet seconds";
    // The follow camera is aimed at the player's root, not at the car.
    EXPECT_EQ(dynamic_cast<FollowTargetCamera&>(follow).Target.get(), &s.root());

    s.world.input().SetAxisOverride("Mouse X", 1);
    s.world.Frames(2);
    EXPECT_FALSE(follow.enabled()) << "look input takes the view back";
}

TEST(TheCamVehicle, TheResetButtonSwitchesToTheFollowCameraAtOnce) {
    PlayerScene s;
    GameObject* car = s.Vehicle("Car", {30, 1, 0});
    car->AddComponent<CustomCar>();
    s.player->ForceEnterVehicle(*car);
    s.world.input().SetAxisOverride("Mouse X", 1);
    s.world.Frames(3);
    s.world.input().SetAxisOverride("Mouse X", 0);
    s.world.Frames(2);
    // The reset below proves something only if the view is still manual here. The short look saw
    // to that, and the two frames since are far from ten seconds.
    ASSERT_FALSE(s.cam->VehicleCamera->enabled());
    s.manager->ResetCam = true;
    s.world.Frames(1);
    EXPECT_TRUE(s.cam->VehicleCamera->enabled());
    EXPECT_FALSE(s.manager->ResetCam) << "the request is consumed";
}

TEST(TheCamAim, JoystickLookIsScaledWhileAimingButMouseLookIsNot) {
    PlayerScene s;
    s.player->Weapons()->WhichWeapon = 1;
    s.world.input().SetMouseButton(1, true);
    s.world.input().SetAxisOverride("Mouse X", 0.5f);
    s.world.Frames(2);
    EXPECT_TRUE(s.cam->IsAiming);
    // With weapon 1 in hand and mouse button 1 held the rig is aiming, yet the axis value of 0.5
    // arrives unchanged.
    EXPECT_FLOAT_EQ(s.cam->MouseX, 0.5f);
    EXPECT_EQ(s.cam->TheMuzzle.get(), s.cam->MuzzleAim.get());
}

}  // namespace
}  // namespace isles::testing

namespace isles::testing {
namespace {

/// A tall wall along z whose near face is at x = -1.5.
GameObject* WallWest(PlayerScene& s) {
    GameObject* wall = s.world.scene().Create("Wall");
    // Centred at x = -4 and 5 m wide, the box spans x from -6.5 to -1.5, y from 0 to 10 and z from
    // -20 to 20.
    wall->transform().SetPosition({-4, 5, 0});
    wall->AddComponent<BoxCollider>()->SetSize({5, 10, 40});
    return wall;
}

TEST(TheCamWalls, TurningAtAWallKeepsTheCameraOnThePlayersSide) {
    PlayerScene s;
    WallWest(s);
    s.root().SetPosition({0, 1, 0});
    s.world.Seconds(2);
    ASSERT_GT(s.cam->Cam->position().z, -5) << "the view starts behind the player, clear of the wall";
    // Turn to face east: the camera's spot swings 4.5 m west, into the wall, at once.
    for (float yaw : {90.f, 60.f, 120.f}) {
        SCOPED_TRACE(yaw);
        s.cam->transform().SetRotation(Quaternion::Euler(10, yaw, 0));
        // A single frame per turn leaves no time to glide out of the wall, so the camera must be
        // clear of it at once. At yaw 90 its spot lies near x = -4.5, yet the camera has to end up
        // between -1.3 and 0.
        s.world.Frames(1);
        EXPECT_GT(s.cam->Cam->position().x, -1.5f + 0.2f) << "in front of the wall's face";
        EXPECT_LT(s.cam->Cam->position().x, 0) << "still behind the player";
    }
    // Facing along the wall, the spot is free again and the camera glides back to it.
    s.cam->transform().SetRotation(Quaternion::Euler(10, 0, 0));
    s.world.Seconds(3);
    EXPECT_LT(Vector3::Distance(s.cam->Cam->position(), s.cam->OrigiPos->position()), 0.05f);
}

}  // namespace
}  // namespace isles::testing
