/*
 * Checks which collision and trigger callbacks reach which object, in what order and with what
 * contact data. A Recorder on each side of a contact logs its callbacks as strings while the scene
 * steps, and the tests then compare the logs. Several tests change an object partway, by
 * disabling, deactivating, destroying or moving it to another layer, to pin down whether the exit
 * comes at once, to whom, and that it comes no more than once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Behaviour.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

/// Records every contact callback as "<kind>:<other object>".
class Recorder : public Behaviour {
public:
    std::vector<std::string> log;
    // Copies of the collisions, so that contacts and velocities can be examined after the steps
    // that reported them.
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("enter:" + c.gameObject->name);
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("stay:" + c.gameObject->name); }
    void OnCollisionExit(const Collision& c) override { log.push_back("exit:" + c.gameObject->name); }
    void OnTriggerEnter(Collider& c) override { log.push_back("tenter:" + c.gameObject().name); }
    void OnTriggerStay(Collider& c) override { Note("tstay:" + c.gameObject().name); }
    void OnTriggerExit(Collider& c) override { log.push_back("texit:" + c.gameObject().name); }
    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

private:
    // Stays repeat each step: keep one entry per run of them so the order reads clearly.
    void Note(const std::string& e) {
        // Only a repeat of the last entry is dropped, so enter, stay, stay, exit becomes three
        // entries, while a stay after an exit is kept as a new one. Enters and exits bypass this,
        // which keeps their counts exact.
        if (log.empty() || log.back() != e) log.push_back(e);
    }
};

}  // namespace

TEST(Contacts, EnterStayExitInOrderOnBothSides) {
    PhysicsScene s;
    BoxCollider* ground = s.Ground();
    auto* groundLog = ground->gameObject().AddComponent<Recorder>();
    Rigidbody* box = s.Body("Box", {0, 1, 0});
    auto* boxLog = box->gameObject().AddComponent<Recorder>();
    s.Seconds(1);
    // At 8 m/s upwards the box is still rising half a second later under ordinary gravity, so the
    // log ends with the exit and no second enter.
    box->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    s.Seconds(0.5f);
    EXPECT_EQ(boxLog->log, (std::vector<std::string>{"enter:Ground", "stay:Ground", "exit:Ground"}));
    EXPECT_EQ(groundLog->log, (std::vector<std::string>{"enter:Box", "stay:Box", "exit:Box"}));
    ASSERT_FALSE(boxLog->enters.empty());
    const Collision& c = boxLog->enters.front();
    // The ground has no Rigidbody, so the box sees null here, while the ground's own record names
    // the box's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f) << "normal points at the receiver";
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_EQ(groundLog->enters.front().rigidbody, box);
    // The same contact with its normal reversed, since each side gets the normal that points
    // towards itself.
    EXPECT_NEAR(groundLog->enters.front().contacts[0].normal.y, -1, 1e-3f);
}

TEST(Contacts, RelativeVelocityOfASixMetrePerSecondImpact) {
    PhysicsScene s;
    GameObject* wall = s.scene().Create("Wall");
    wall->transform().SetPosition({5, 0, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 10, 10});
    Rigidbody* ball = s.Body("Ball", {0, 0, 0}, 1, true);
    ball->useGravity = false;
    // The wall's near face is at x = 4.5, which the ball reaches in less than 0.75 s, well within
    // the 1.5 s run.
    ball->velocity = {6, 0, 0};
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    auto* wallLog = wall->AddComponent<Recorder>();
    s.Seconds(1.5f);
    ASSERT_EQ(ballLog->enters.size(), 1u);
    // The velocity is the other object's minus the receiver's: 0 - 6 = -6 for the ball, and 6 - 0
    // = 6 for the wall.
    EXPECT_NEAR(ballLog->enters[0].relativeVelocity.x, -6, 0.05f);
    EXPECT_NEAR(ballLog->enters[0].relativeVelocity.magnitude(), 6, 0.05f);
    ASSERT_EQ(wallLog->enters.size(), 1u);
    EXPECT_NEAR(wallLog->enters[0].relativeVelocity.x, 6, 0.05f);
    EXPECT_LT(ball->velocity.x, 1) << "the wall stopped it";
}

TEST(Contacts, TriggersFireForKinematicBodiesAndStopAfterDisable) {
    PhysicsScene s;
    GameObject* zone = s.scene().Create("Zone");
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetSize({2, 2, 2});
    zoneBox->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* mover = s.Body("Mover", {-5, 0, 0});
    mover->isKinematic = true;
    auto* moverLog = mover->gameObject().AddComponent<Recorder>();
    // The zone reaches only from -1 to 1, so these frames at x = -5 must log nothing; an early
    // event would break the exact comparison below.
    s.Frames(2);
    mover->transform().SetPosition({0, 0, 0});
    s.Frames(3);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"tenter:Mover", "tstay:Mover"}));
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"tenter:Zone", "tstay:Zone"}));
    // No frame runs between this call and the checks, so the exits have to be sent from inside
    // SetEnabled.
    zoneBox->SetEnabled(false);
    EXPECT_EQ(zoneLog->log.back(), "texit:Mover") << "disabling sends the exit at once";
    EXPECT_EQ(moverLog->log.back(), "texit:Zone");
    const size_t before = zoneLog->log.size();
    s.Frames(5);
    EXPECT_EQ(zoneLog->log.size(), before);
    // The mover never left, yet the re-enabled trigger reports it as a new arrival, which makes
    // two enters in total.
    zoneBox->SetEnabled(true);
    s.Frames(2);
    EXPECT_EQ(zoneLog->Count("tenter:Mover"), 2);
}

TEST(Contacts, StaticTriggerIgnoresStaticColliders) {
    PhysicsScene s;
    s.Ground();
    GameObject* zone = s.scene().Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    // The zone sits at the origin and overlaps the ground, but neither has a Rigidbody, so the
    // overlap must stay silent.
    box->SetTrigger(true);
    auto* log = zone->AddComponent<Recorder>();
    s.Frames(5);
    EXPECT_TRUE(log->log.empty());
}

TEST(Contacts, DeactivatedObjectSendsExitsAndGetsNoCallbacks) {
    PhysicsScene s;
    BoxCollider* ground = s.Ground();
    auto* groundLog = ground->gameObject().AddComponent<Recorder>();
    Rigidbody* box = s.Body("Box", {0, 0.5f, 0});
    auto* boxLog = box->gameObject().AddComponent<Recorder>();
    s.Frames(5);
    // The exit goes out during SetActive, before another frame, and only to the side that is still
    // active.
    box->gameObject().SetActive(false);
    EXPECT_EQ(groundLog->log.back(), "exit:Box");
    EXPECT_EQ(boxLog->log.back(), "stay:Ground") << "an inactive object hears nothing";
    // The ground has already had its exit, so destroying the inactive box must not send another.
    s.scene().Destroy(&box->gameObject());
    s.Frames(3);
    EXPECT_EQ(groundLog->Count("exit:Box"), 1);
}

TEST(Contacts, DestroyedObjectGetsNoCallbacksButTheOtherSideHearsTheExit) {
    PhysicsScene s;
    BoxCollider* ground = s.Ground();
    auto* groundLog = ground->gameObject().AddComponent<Recorder>();
    Rigidbody* box = s.Body("Box", {0, 0.5f, 0});
    box->gameObject().AddComponent<Recorder>();
    s.Frames(5);
    s.scene().Destroy(&box->gameObject());
    s.Frames(3);
    EXPECT_EQ(groundLog->log.back(), "exit:Box");
    // The box was the only Rigidbody; the ground's collider does not count as one.
    EXPECT_EQ(s.physics().bodyCount(), 0u);
}

TEST(Contacts, ChildColliderReportsToItsObjectAndTheBodyObject) {
    PhysicsScene s;
    s.Ground();
    GameObject* car = s.scene().Create("Car");
    car->transform().SetPosition({0, 2, 0});
    GameObject* bumper = s.scene().Create("Bumper", &car->transform());
    bumper->transform().SetLocalPosition({0, -0.5f, 0});
    bumper->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
    // The body is added after the child's collider exists and has to take it over. The car has no
    // collider of its own, so its single enter can only come through the bumper.
    car->AddComponent<Rigidbody>();
    auto* carLog = car->AddComponent<Recorder>();
    auto* bumperLog = bumper->AddComponent<Recorder>();
    s.Seconds(2);
    EXPECT_EQ(carLog->Count("enter:Ground"), 1);
    EXPECT_EQ(bumperLog->Count("enter:Ground"), 1);
}

TEST(Contacts, IgnoredLayersPassThroughAndMayCollideAgain) {
    PhysicsScene s;
    BoxCollider* ground = s.Ground();
    ground->gameObject().layer = 8;
    Rigidbody* box = s.Body("Box", {0, 2, 0});
    box->gameObject().layer = 9;
    s.physics().IgnoreLayerCollision(8, 9);
    // The layers are asked for in the opposite order, because the setting holds for the pair
    // whichever comes first.
    EXPECT_TRUE(s.physics().GetIgnoreLayerCollision(9, 8));
    s.Seconds(1);
    EXPECT_LT(box->transform().position().y, -1) << "fell through the ignored layer";
    box->transform().SetPosition({0, 2, 0});
    // Without this the box would keep the speed gained in its fall and hit the ground much harder.
    box->velocity = {};
    // The pair 8 and 9 stays ignored; the box collides again only because it has left that pair.
    box->gameObject().layer = 0;
    s.Seconds(2);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST(Contacts, CallbackThatDisablesItsColliderStopsFurtherEvents) {
    class Disabler : public Behaviour {
    public:
        int enters = 0, stays = 0;
        void OnCollisionEnter(const Collision&) override {
            ++enters;
            // This disables the collider while its own contact is being reported, so the engine
            // must cope with a contact that ends during the callback. No stay may follow the
            // enter.
            gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
        }
        void OnCollisionStay(const Collision&) override { ++stays; }
    };
    PhysicsScene s;
    s.Ground();
    Rigidbody* box = s.Body("Box", {0, 0.6f, 0});
    auto* d = box->gameObject().AddComponent<Disabler>();
    s.Seconds(1);
    EXPECT_EQ(d->enters, 1);
    EXPECT_EQ(d->stays, 0);
    EXPECT_LT(box->transform().position().y, 0) << "without a collider it falls";
}
