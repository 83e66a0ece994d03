// The player on foot: step-up band, knock-down, creative flight, swimming and air steering,
// the ragdoll toggle and death.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/core/Input.h"
#include "engine/physics/Collision.h"
#include "water/Floater.h"

namespace isles::testing {
namespace {

// Depths are measured down from the root, which the test sets at y = 5, so a depth of 0.5 puts the
// contact point at y = 4.5. The first three rows vary the depth with one tag; the rest keep the
// depth that lifts and change only the tag.
struct StepCase {
    float depth;  // of the contact point below the root
    const char* tag;
    bool lifts;
};

// The collision is built by hand and passed straight to OnCollisionStay. No frame runs between
// placing the root and reading it back, so the height difference comes from that call alone and
// not from gravity or a physics step.
TEST(PlayerStepUp, OnlyContactsInTheBandLiftTheBody) {
    const StepCase cases[] = {
        {0.5f, "Untagged", true},  {0.1f, "Untagged", false}, {1.0f, "Untagged", false},
        {0.5f, "Building", false}, {0.5f, "Car", false},      {0.5f, "CopCar", false},
        {0.5f, "NPC", false},      {0.5f, "CopNPC", false},   {0.5f, "Player", false},
    };
    for (const StepCase& c : cases) {
        PlayerScene s;
        GameObject* ledge = s.world.scene().Create("Ledge");
        ledge->tag = c.tag;
        auto* box = ledge->AddComponent<BoxCollider>();
        s.root().SetPosition({0, 5, 0});
        Collision hit;
        hit.collider = box;
        hit.gameObject = ledge;
        hit.contacts.push_back({Vector3{0.3f, 5 - c.depth, 0}, Vector3::up(), 0});
        s.player->Rbdy->velocity = {1, 0, 2};
        s.player->OnCollisionStay(hit);
        const float lifted = s.root().position().y - 5;
        EXPECT_NEAR(lifted, c.lifts ? 0.25f : 0.f, 1e-4f) << c.depth << " m below, tag " << c.tag;
        EXPECT_EQ(s.player->Rbdy->velocity, (Vector3{1, 0, 2})) << "a step keeps the velocity";
    }
}

struct KnockCase {
    float carSpeed;
    bool knocksDown;
};

// The car's box is 2 m wide and starts 4 m away, so its front face is 3 m from the player's
// centre. In 1.5 s the slow car could cover 6 m and the fast one 9 m, so both have time to reach
// the player and only their speed decides the result.
TEST(PlayerKnockDown, ABodyFasterThanFiveMetresPerSecondRagdollsThePlayerOnFoot) {
    for (const KnockCase c : {KnockCase{4, false}, KnockCase{6, true}}) {
        PlayerScene s;
        s.world.Seconds(0.5f);
        ASSERT_FALSE(s.player->IsRagdoll);
        GameObject* car = s.world.scene().Create("RollingCar");
        car->transform().SetPosition(s.root().position() + Vector3{-4, 0.2f, 0});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = 1000;
        // Without gravity the car keeps its height and speed until it touches the player.
        rb->useGravity = false;
        rb->velocity = {c.carSpeed, 0, 0};
        car->AddComponent<BoxCollider>()->SetSize({2, 1.2f, 2});
        s.world.Seconds(1.5f);
        // Either flag counts as a knock-down, because the player may already be getting up when
        // the 1.5 s are over.
        EXPECT_EQ(s.player->IsRagdoll || s.player->WasRagdolled, c.knocksDown) << c.carSpeed << " m/s";
    }
}

// The rock's 8 m/s is above the 6 m/s that knocks down a player on foot, so only being seated can
// explain the missing ragdoll.
TEST(PlayerKnockDown, ASeatedPlayerIsNotKnockedDown) {
    PlayerScene s;
    GameObject* car = s.Vehicle("Car", {20, 1, 0});
    s.player->ForceEnterVehicle(*car);
    s.world.Frames(3);
    GameObject* rock = s.world.scene().Create("Rock");
    auto* rb = rock->AddComponent<Rigidbody>();
    rb->velocity = {8, 0, 0};
    Collision hit;
    hit.rigidbody = rb;
    hit.gameObject = rock;
    s.player->OnCollisionEnter(hit);
    EXPECT_FALSE(s.player->IsRagdoll);
}

TEST(PlayerCreative, FliesAlongTheCameraWithoutGravity) {
    PlayerScene s;
    s.manager->IsCreative = true;
    s.cam->transform().SetRotation(Quaternion::Euler(-30, 0, 0));  // looking up
    s.world.Seconds(0.5f);
    const float restY = s.root().position().y;
    EXPECT_FALSE(s.player->Rbdy->useGravity);
    EXPECT_NEAR(s.root().position().y, restY, 0.05f) << "hovers without input";

    // Pitched up by 30 degrees, the camera's forward has both an upward and a +z part, about (0,
    // 0.5, 0.87). Rising more than 1 m in half a second needs an average climb above 2 m/s.
    s.world.input().SetAxisOverride("Vertical", 1);
    s.world.Seconds(0.5f);
    const Vector3 v = s.player->Rbdy->velocity;
    EXPECT_GT(s.root().position().y, restY + 1) << "V pushes up along the raised camera";
    EXPECT_GT(v.y, 0);
    EXPECT_GT(v.z, 0);
    EXPECT_FALSE(s.player->Rbdy->useGravity);
}

// There is no floor and the root starts 500 m up, so the player cannot be grounded. Raising the
// water level then switches the same falling player from air to water, with the same input held
// throughout.
TEST(PlayerAir, SwimsAtGroundSpeedAndSteersAtAFifthInTheAir) {
    PlayerScene s(false);
    s.root().SetPosition({0, 500, 0});
    s.world.input().SetAxisOverride("Vertical", 1);
    s.world.Frames(5);
    ASSERT_FALSE(s.player->IsGrounded);
    EXPECT_NEAR(s.player->Rbdy->velocity.z, s.player->speed / 5, 0.05f);
    EXPECT_FLOAT_EQ(s.player->SwimMultiplier, 1);

    s.player->gameObject().GetComponent<Floater>()->waterLevel = 1000;  // under the surface
    s.world.Frames(5);
    ASSERT_TRUE(s.player->InWater());
    // The multiplier cancels the division used in the air: speed / 5 * 5 gives the full ground
    // speed expected on the next line.
    EXPECT_FLOAT_EQ(s.player->SwimMultiplier, 5);
    EXPECT_NEAR(s.player->Rbdy->velocity.z, s.player->speed, 0.05f);
    EXPECT_FALSE(s.player->Rbdy->useGravity);
}

// Each press is one frame with the key down followed by a release, so the second press is a
// separate toggle and not a longer hold.
TEST(PlayerRagdoll, GTwiceRagdollsThenGetsUpAndFlipsCancelLoopBack) {
    PlayerScene s;
    s.world.Seconds(0.5f);
    s.world.input().SetKey(Key::G, true);
    s.world.Frames(1);
    s.world.input().SetKey(Key::G, false);
    s.world.Frames(1);
    EXPECT_TRUE(s.player->IsRagdoll);
    EXPECT_TRUE(s.model->TheCancelLoop);
    EXPECT_FALSE(s.anim().enabled()) << "the animator stops while the body is limp";
    EXPECT_EQ(s.model->transform().parent(), nullptr) << "the ragdoll leaves the model holder";
    // The pointer is kept across both presses, so the last check looks at the same hips body:
    // moved by physics while limp, kinematic again afterwards.
    auto* hipsBody = s.model->Hips->gameObject().GetComponent<Rigidbody>();
    EXPECT_FALSE(hipsBody->isKinematic);

    s.world.input().SetKey(Key::G, true);
    s.world.Frames(1);
    s.world.input().SetKey(Key::G, false);
    s.world.Frames(2);
    EXPECT_FALSE(s.player->IsRagdoll);
    EXPECT_FALSE(s.model->TheCancelLoop);
    EXPECT_TRUE(s.anim().enabled());
    EXPECT_EQ(s.model->transform().parent(), &s.player->ModelHolder->transform());
    EXPECT_TRUE(hipsBody->isKinematic);
}

// Recovery has two stages. IsRagdoll drops once the body has come to rest, while WasRagdolled
// lasts until the get-up animation has ended, so the two are checked four seconds apart.
TEST(PlayerRagdoll, ARestingRagdollGetsUpAfterASecondAndTheGetUpEndsItself) {
    PlayerScene s;
    s.world.Seconds(0.5f);
    s.player->IsRagdoll = true;
    s.world.Seconds(0.5f);
    EXPECT_TRUE(s.player->IsRagdoll);
    s.world.Seconds(4);
    EXPECT_FALSE(s.player->IsRagdoll) << "the body came to rest and got up";
    s.world.Seconds(4);
    EXPECT_FALSE(s.player->WasRagdolled) << "the get-up animation's end event hands control back";
    EXPECT_LT(s.root().position().y, 2) << "the root stands on the ground again";
}

// The root and the hips have separate heights because a ragdoll's body can fall away from its
// root, and either one below the limit has to kill. The rows at -31 and -29 lie on both sides of
// it.
struct DeathCase {
    const char* what;
    float health, rootY, hipsY;
    bool dead;
};

TEST(PlayerDeath, NoHealthOrAFallBelowMinusThirtyKills) {
    const DeathCase cases[] = {
        {"alive", 100, 1, 1, false},        {"no health", 0, 1, 1, true},
        {"root below -30", 100, -31, 1, true}, {"hips below -30", 100, 1, -31, true},
        {"root at -29", 100, -29, 1, false},
    };
    for (const DeathCase& c : cases) {
        PlayerScene s;
        s.player->Health = c.health;
        s.player->IsRagdoll = true;  // the body and root are placed by hand, not by physics
        // Without a parent the model no longer follows the root, so the two heights can differ by
        // as much as the rows ask.
        s.model->transform().SetParent(nullptr, true);
        s.root().SetPosition({0, c.rootY, 0});
        s.model->Hips->SetPosition({0, c.hipsY, 0});
        // Calling the update directly, with no world frame, means it reads exactly the heights set
        // above.
        s.player->ManualUpdate();
        EXPECT_EQ(s.player->IsDead, c.dead) << c.what;
    }
}

}  // namespace
}  // namespace isles::testing
