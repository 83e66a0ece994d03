/*
 * Drives the grappling hook through simulated taps in a small physics world and checks what gets
 * hooked, what moves and what lets go. HookScene seats the player in a car and supplies walls and
 * props as targets; a test turns on grapple mode, taps a world point through the camera, lets time
 * run and reads the hook's state and the positions. The last test uses a map scene instead and
 * shows that the same tap component passes taps to the full map while it is open.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "characters/GrappleDetect.h"
#include "characters/GrapplingHook.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "world/scenes/GrappleBuilder.h"
#include "world/templates/VehicleTemplates.h"
#include "world/templates/WorldObjectTemplates.h"
#include "worldmap/MapFixture.h"

namespace isles::testing {
namespace {

// The player seated in a sedan at the origin facing +z, with the game's hook.
class HookScene : public PlayerScene {
public:
    // The player must be in the car before a test taps, since the hook acts on the driven car. The
    // second of simulation at the end lets the car settle, so later measurements start from rest.
    HookScene() {
        Screen::SetSize(1280, 720);
        Scene& s = world.scene();
        car = VehicleTemplates::Build(s, VehicleModel::Sedan);
        car->transform().SetPosition({0, 0.6f, 0});
        vehicle = car->GetComponent<VehicleManagerOld>();
        player->ForceEnterVehicle(*car);
        hook = GrappleBuilder::Hook(s, *player);
        world.Seconds(1);
    }

    /// A static wall across the road `ahead` metres in front of the car, tappable.
    GameObject* Wall(float ahead) {
        GameObject* w = world.scene().Create("Wall");
        w->transform().SetPosition({0, 3, ahead});
        // Centred at height 3 and 6 m tall, the wall stands on the ground. It is 1 m thick, so its
        // near face lies half a metre before `ahead`: 29.5 for a wall at 30, which is why the
        // tests tap there.
        w->AddComponent<BoxCollider>()->SetSize({60, 6, 1});
        w->AddComponent<GrappleDetect>();
        return w;
    }

    /// A movable prop of a mass on the ground `ahead` metres in front of the car.
    GameObject* Prop(PropKind kind, float mass, float ahead) {
        GameObject* p = WorldObjectTemplates::Prop(world.scene(), kind, true);
        p->transform().SetPosition({0, 0, ahead});
        p->GetComponent<Rigidbody>()->mass = mass;
        GrappleBuilder::MovableProp(*p);
        return p;
    }

    /// Taps the screen where a world point shows.
    void TapOn(GameObject& target, Vector3 at) {
        // Only the screen position is passed on. The target decides whose GrappleDetect receives
        // the tap, which is called directly, so the target must carry that component and the point
        // must be in the camera's view.
        const Vector3 screen = Camera::main()->WorldToScreenPoint(at);
        target.GetComponent<GrappleDetect>()->Tap({screen.x, screen.y});
    }

    float CarZ() const { return car->transform().position().z; }

    GameObject* car = nullptr;
    VehicleManagerOld* vehicle = nullptr;
    GrapplingHook* hook = nullptr;
};

TEST(GrapplingHook, AnAnchoredHookDrawsTheCarInAndAPositiveMultiplierPushesItAway) {
    // The bounds carry the direction: with -1 the car must gain between 0.5 and 100 m towards the
    // wall, with 1 it must lose at least 0.5 m.
    const struct {
        float multiplier;
        float minMove;  // along +z toward the wall, m
        float maxMove;
    } cases[] = {{-1, 0.5f, 100}, {1, -100, -0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        HookScene h;
        h.car->GetComponent<GrappleDetect>()->GrappleForceMultiplier = c.multiplier;
        GameObject* wall = h.Wall(30);
        h.manager->IsGrapple = true;
        h.TapOn(*wall, {0, 2, 29.5f});
        // No frame runs between the tap and this check, so the hook has to be set within the tap
        // call itself.
        ASSERT_TRUE(h.hook->IsSet()) << "the aiming ray reached the wall";
        EXPECT_NEAR(h.hook->TargetPos->position().z, 29.5f, 0.1f);
        const float start = h.CarZ();
        h.world.Seconds(3);
        EXPECT_TRUE(h.hook->TheChain->activeSelf());
        EXPECT_GT(h.CarZ() - start, c.minMove);
        EXPECT_LT(h.CarZ() - start, c.maxMove);
    }
}

// Two separate scenes show both sides of the mass rule: the light crate comes to the car, while
// the heavy container stays and the car moves.
TEST(GrapplingHook, PullsALightPropToTheCarButNotAHeavyOne) {
    HookScene light;
    GameObject* crate = light.Prop(PropKind::Crate, GrappleBuilder::kLightPropMass, 15);
    light.manager->IsGrapple = true;
    // A few frames pass before the start position is read, so that settling on the ground is not
    // mistaken for a pull.
    light.world.Frames(5);
    const Vector3 crateStart = crate->transform().position();
    // Aims slightly above the crate's origin and 0.6 m towards the car, at the side that faces it.
    light.TapOn(*crate, crateStart + Vector3{0, 0.6f, -0.6f});
    ASSERT_TRUE(light.hook->IsSet());
    EXPECT_TRUE(light.hook->IsObjectPull);
    light.world.Seconds(3);
    EXPECT_LT(crate->transform().position().z, crateStart.z - 1) << "the crate is dragged toward the car";
    EXPECT_TRUE(light.hook->ChainPull->activeSelf());
    // The hook must notice that its target no longer exists; nothing in the test releases it.
    light.world.scene().Destroy(crate);
    light.world.Frames(2);
    EXPECT_FALSE(light.hook->IsSet()) << "a prop that is gone lets the hook go";

    HookScene heavy;
    // Far enough that the car drawn to it does not reach it in the time measured.
    GameObject* box = heavy.Prop(PropKind::Container, GrappleBuilder::kHeavyPropMass, 34);
    heavy.manager->IsGrapple = true;
    heavy.world.Frames(5);
    const Vector3 boxStart = box->transform().position();
    const float carStart = heavy.CarZ();
    heavy.TapOn(*box, boxStart + Vector3{0, 1.3f, -6.1f});
    ASSERT_TRUE(heavy.hook->IsSet());
    heavy.world.Seconds(2);
    // The small tolerances allow for physics jitter, while the car has to advance more than half a
    // metre in the same two seconds.
    EXPECT_NEAR(box->transform().position().z, boxStart.z, 0.2f) << "too heavy to drag";
    EXPECT_NEAR(box->transform().position().y, boxStart.y, 0.05f) << "and never lifted";
    EXPECT_GT(heavy.CarZ(), carStart + 0.5f) << "the car is drawn to it instead";
}

// Both ways out must end in the same state: no hook set, both chains hidden, no towed object and
// no pull reported on the car.
TEST(GrapplingHook, CuttingTheChainOrLeavingTheCarReleasesEverything) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving the car" : "grapple mode off");
        HookScene h;
        GameObject* wall = h.Wall(30);
        h.manager->IsGrapple = true;
        h.TapOn(*wall, {0, 2, 29.5f});
        h.world.Frames(2);
        const GrapplingHookFace* face = GrapplingHookFace::Find(h.world.scene());
        // The scene-wide lookup returns the very hook built by the fixture, so other code can ask
        // about the pull through the GrapplingHookFace interface.
        ASSERT_EQ(face, h.hook);
        EXPECT_TRUE(face->IsPulling(*h.car)) << "the car's safe positions see the pull";
        if (leave)
            h.player->ExitVehicleActions();
        else
            h.manager->IsGrapple = false;
        h.world.Frames(2);
        EXPECT_FALSE(h.hook->IsSet());
        EXPECT_FALSE(h.hook->TheChain->activeSelf());
        EXPECT_FALSE(h.hook->ChainPull->activeSelf());
        EXPECT_FALSE(h.hook->TheObjectPull);
        EXPECT_FALSE(face->IsPulling(*h.car));
    }
}

TEST(GrapplingHook, IgnoresTapsOnTheOwnCarOnAFarWallAndWhileHooked) {
    HookScene h;
    h.manager->IsGrapple = true;
    h.TapOn(*h.car, h.car->transform().position());
    EXPECT_FALSE(h.hook->IsSet()) << "the car the player drives is no target";

    // A wall 30 m ahead can be hooked in the tests above, but one at 60 m cannot.
    GameObject* far = h.Wall(60);
    h.TapOn(*far, {0, 2, 59.5f});
    EXPECT_FALSE(h.hook->IsSet()) << "beyond the ray's reach";

    GameObject* near = h.Wall(25);
    h.TapOn(*near, {-10, 2, 24.5f});
    ASSERT_TRUE(h.hook->IsSet());
    const Vector3 anchor = h.hook->TargetPos->position();
    // The second tap lands 20 m to the side on the same wall, so a hook that accepted it would
    // move its anchor far beyond the 0.01 m allowed.
    h.TapOn(*near, {10, 2, 24.5f});
    EXPECT_LT(Vector3::Distance(h.hook->TargetPos->position(), anchor), 0.01f) << "a set hook ignores taps";
}

TEST(GrapplingHook, AChallengeLetsGoOfATowedProp) {
    HookScene h;
    GameObject* crate = h.Prop(PropKind::Crate, GrappleBuilder::kLightPropMass, 15);
    h.manager->IsGrapple = true;
    h.world.Frames(5);
    h.TapOn(*crate, crate->transform().position() + Vector3{0, 0.6f, -0.6f});
    ASSERT_TRUE(h.hook->IsSet());
    // The test never clears IsGrapple itself: entering a challenge has to switch grapple mode off,
    // and the hook then lets go of the crate.
    h.manager->InChallenge = true;
    h.world.Frames(2);
    EXPECT_FALSE(h.manager->IsGrapple);
    EXPECT_FALSE(h.hook->IsSet());
}

TEST(GrappleDetect, AFullMapTapGoesThroughTheHooksHandlerToTheMapsRule) {
    MapScene m;
    m.parts.hud.fullMap->gameObject().AddComponent<GrappleDetect>();
    m.world.Frames(1);
    m.world.scene().handlers().Invoke("DisableTutorial", {});
    m.ToggleMap();
    const Vector2 tap{640 - 300, 360 - 200};
    m.Tap(tap);
    // The third coordinate is the depth from the map camera at which the screen point is turned
    // into a world point.
    const Vector3 expected = m.map->FullMapCam->ScreenToWorldPoint({tap.x, tap.y, 50});
    EXPECT_LT(Vector3::Distance(m.man->MapLocation, expected), 0.01f);
    // MapLocation changes during the tap, while ActualPos is checked only after a frame has run
    // and takes its height from the ground.
    m.world.Frames(1);
    EXPECT_LT(Vector2::Distance({m.map->ActualPos.x, m.map->ActualPos.z}, {expected.x, expected.z}), 0.05f);
    EXPECT_NEAR(m.map->ActualPos.y, MapScene::kGroundTop, 0.05f) << "dropped onto the ground";

    const Vector3 before = m.man->MapLocation;
    m.Tap({640 + 500, 360});
    EXPECT_EQ(m.man->MapLocation, before) << "500 px right of the centre does not count";

    // Any tappable object hands a tap on the open map to the same rule.
    GameObject* wall = m.world.scene().Create("Wall");
    // This point is 540 px left of the centre at x 640 and still counts, so the limit tested above
    // is not symmetric.
    wall->AddComponent<GrappleDetect>()->Tap({100, 100});
    EXPECT_LT(Vector3::Distance(m.man->MapLocation, m.map->FullMapCam->ScreenToWorldPoint({100, 100, 50})), 0.01f);
}

}  // namespace
}  // namespace isles::testing
