/*
 * Runs navigation agents in a small simulated world and checks where they walk, how they turn and
 * when they stop. AgentWorld supplies the usual setup: a navigation system over generated geometry
 * and one agent on an object. Tests give the agent a destination, step frames of 1/60 s, then
 * compare the agent's own position and heading with its object's transform. The two can be
 * uncoupled, so both are checked. The last test builds its worlds by hand to cover a missing
 * system and a navmesh that comes and goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NavTestGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

using testing::Build;
using testing::FloorWithWall;
using testing::TestWorld;
using testing::TriMesh;
using testing::TwoIslands;

// Distance over the ground; height is ignored so that a difference in y between agent and target
// does not count.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A world with a navigation system over the given geometry and one agent standing at `at`.
struct AgentWorld {
    // The object is placed before the agent component is added, so the agent starts at `at` with a
    // navmesh already there.
    explicit AgentWorld(const TriMesh& geometry, Vector3 at) {
        system = w.engine().AddSystem(std::make_unique<NavigationSystem>());
        system->SetNavMesh(Build(geometry));
        object = w.scene().Create("agent");
        object->transform().SetPosition(at);
        agent = object->AddComponent<NavMeshAgent>();
    }
    // Runs frames for `seconds`, calling check with the agent's position before and after each.
    void Run(float seconds, const std::function<void(Vector3, Vector3)>& check = {}) {
        // The cast cuts off the fraction, so rounding in the division can cost one frame.
        for (int i = 0; i < static_cast<int>(seconds / w.frameTime()); ++i) {
            Vector3 before = agent->position();
            w.Frames(1);
            if (check) check(before, agent->position());
        }
    }
    // Owns the engine and the scene. The pointers below refer into them and are valid only while
    // this world lives and the object has not been destroyed.
    TestWorld w{1.f / 60.f};
    NavigationSystem* system = nullptr;
    GameObject* object = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST(NavMeshAgent, WalksAroundTheWallAndStopsAtTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (Case c : {Case{0, true}, Case{1.5f, true}, Case{3, true}, Case{0, false}, Case{1.5f, false}}) {
        SCOPED_TRACE(::testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
        AgentWorld a(FloorWithWall(), {0, 0, -10});
        const Vector3 target{0, 0, 10};
        a.agent->stoppingDistance = c.stoppingDistance;
        a.agent->autoBraking = c.autoBraking;
        ASSERT_TRUE(a.agent->isOnNavMesh());
        ASSERT_TRUE(a.agent->SetDestination(target));
        EXPECT_EQ(a.agent->pathStatus(), NavMeshPathStatus::PathComplete);
        // The target is 20 away in a straight line, so more than 30 shows that the path goes round
        // the wall.
        EXPECT_GT(a.agent->remainingDistance(), 30.0f);
        float topSpeed = 0;
        a.Run(16, [&](Vector3 before, Vector3 after) {
            topSpeed = std::max(topSpeed, FlatDistance(before, after) / a.w.frameTime());
            // The wall stands along z = 0. A change of sign in z means the agent crossed that line
            // in this frame, which is allowed only beyond its ends.
            if ((before.z < 0) != (after.z < 0)) {
                EXPECT_GT(std::fabs(after.x), 15.3f) << "walked through the wall";
            }
        });
        EXPECT_LE(topSpeed, a.agent->speed + 0.01f);
        // The limit above must also be reached, or an agent that crept along would pass.
        EXPECT_GT(topSpeed, a.agent->speed - 0.01f);
        const float left = FlatDistance(a.agent->position(), target);
        EXPECT_LE(left, c.stoppingDistance + 0.05f);
        // With a stopping distance of 1.5 the agent has to rest between 1.2 and 1.55 from the
        // target: neither too far away nor well inside the distance.
        EXPECT_GE(left, c.stoppingDistance - 0.3f);
        EXPECT_LE(a.agent->remainingDistance(), c.stoppingDistance + 0.05f);
        EXPECT_LT(a.agent->velocity().magnitude(), 0.01f);
        EXPECT_EQ(a.object->transform().position(), a.agent->position());
        const Vector3 rest = a.agent->position();
        a.Run(1);
        EXPECT_EQ(a.agent->position(), rest) << "an arrived agent stays put";
    }
}

TEST(NavMeshAgent, UnreachableDestinationsAreReported) {
    AgentWorld a(TwoIslands(), {-10, 0, 0});
    // The other island: walks to the closest shore point and stops there.
    ASSERT_TRUE(a.agent->SetDestination({10, 0, 0}));
    EXPECT_EQ(a.agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(a.agent->hasPath());
    a.Run(6, [](Vector3, Vector3 after) { EXPECT_LT(after.x, -3.0f); });
    // Together with the check during the walk this puts the agent between -4.5 and -3, at the near
    // shore.
    EXPECT_GT(a.agent->position().x, -4.5f);
    EXPECT_LT(a.agent->velocity().magnitude(), 0.01f);
    // Open sea: refused, and the agent stays where it is.
    EXPECT_FALSE(a.agent->SetDestination({0, 0, 30}));
    EXPECT_EQ(a.agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(a.agent->hasPath());
    EXPECT_FALSE(a.agent->SetDestination({NAN, 0, 0}));
    // The refused destinations must not set the agent moving, so its position is compared a second
    // later.
    const Vector3 rest = a.agent->position();
    a.Run(1);
    EXPECT_LT(FlatDistance(a.agent->position(), rest), 0.01f);
}

// Carries the agent's object along z every frame and keeps pointing it at a target to the east,
// the way the game uses an agent as a heading source for a vehicle.
struct Carrier : Behaviour {
    NavMeshAgent* agent = nullptr;
    float z = -15;
    void Update() override {
        z += 0.05f;
        transform().SetPosition({-10, 1.5f, z});
        // The target keeps the same z as the object, so the wanted direction is due east, yaw 90,
        // in each frame.
        agent->SetDestination({10, 0, z});
    }
};

TEST(NavMeshAgent, FollowsItsCarriedObjectAndTurnsAtAngularSpeed) {
    TriMesh floor;
    floor.AddFloor(-20, -20, 20, 20);
    AgentWorld a(floor, {-10, 1.5f, -15});
    // With both switches off the transform belongs to Carrier alone, and the agent just computes a
    // heading.
    a.agent->updatePosition = false;
    a.agent->updateRotation = false;
    a.agent->angularSpeed = 90;
    a.object->AddComponent<Carrier>()->agent = a.agent;
    ASSERT_NEAR(a.agent->yaw(), 0, 1e-3f);

    // 30 frames / 60 * 90 degrees = 45. The tolerance of 1.6 is a little over one frame's turn of
    // 1.5.
    a.w.Frames(30);  // half a second at 90 degrees per second
    EXPECT_NEAR(a.agent->yaw(), 45, 1.6f);
    // The desired velocity already points east while the yaw is still halfway there; the turn
    // limit applies to the yaw alone.
    EXPECT_NEAR(a.agent->desiredVelocity().normalized().x, 1, 1e-3f);
    // Within one tick's walk (it starts from rest after each re-sync) of where its object was put.
    EXPECT_LT(FlatDistance(a.agent->position(), a.object->transform().position()), 0.01f);
    EXPECT_EQ(a.object->transform().position().y, 1.5f) << "updatePosition off leaves the transform alone";
    EXPECT_EQ(a.object->transform().rotation(), Quaternion::identity());

    // Another 90 degrees of turning time, but the yaw must stop at 90 and not run on to 135.
    a.w.Frames(60);
    EXPECT_NEAR(a.agent->yaw(), 90, 1e-3f);
    const Vector3 forward = a.agent->rotation() * Vector3::forward();
    EXPECT_NEAR(forward.x, 1, 1e-3f);
}

TEST(NavMeshAgent, TurnsItsObjectWhenUpdateRotationIsOn) {
    TriMesh floor;
    floor.AddFloor(-20, -20, 20, 20);
    AgentWorld a(floor, {0, 0, 0});
    a.agent->angularSpeed = 180;
    ASSERT_TRUE(a.agent->SetDestination({-10, 0, 0}));  // west: yaw 270
    // Half a second at 180 degrees per second is 90 degrees, just enough for the short way from 0
    // down to 270. The long way round would end at 90.
    a.w.Frames(30);
    EXPECT_NEAR(a.agent->yaw(), 270, 1e-3f);
    const Vector3 forward = a.object->transform().forward();
    EXPECT_NEAR(forward.x, -1, 1e-3f);
}

TEST(NavMeshAgent, WarpsAndFollowsTeleportsOfItsTransform) {
    AgentWorld a(FloorWithWall(), {0, 0, -10});
    ASSERT_TRUE(a.agent->SetDestination({0, 0, -15}));
    // Warp across the wall: the destination is kept and the path replanned around it.
    ASSERT_TRUE(a.agent->Warp({0, 0, 10}));
    EXPECT_LT(FlatDistance(a.object->transform().position(), {0, 0, 10}), 1e-3f);
    EXPECT_TRUE(a.agent->hasPath());
    // Straight through the wall would be 25, so a path over 30 was replanned from the new side.
    EXPECT_GT(a.agent->path().Length(), 30.0f);
    EXPECT_EQ(a.agent->velocity(), Vector3{});
    // A teleport through the transform is picked up the same way on the next tick.
    a.object->transform().SetPosition({10, 0, -15});
    a.w.Frames(1);
    EXPECT_LT(FlatDistance(a.agent->position(), {10, 0, -15}), 0.1f);
    // Start and destination are now on the same side, 10 apart, so the path left from before the
    // teleport would be far too long.
    EXPECT_LT(a.agent->path().Length(), 10.5f);
    // Nowhere near the navmesh: off it, and nothing can be planned.
    EXPECT_FALSE(a.agent->Warp({100, 0, 100}));
    EXPECT_FALSE(a.agent->isOnNavMesh());
    EXPECT_FALSE(a.agent->SetDestination({0, 0, 10}));
    a.Run(0.5f);
    // The failed warp still moved the agent: it returns false because there is no navmesh there,
    // and the agent stays at that point.
    EXPECT_EQ(a.agent->position(), (Vector3{100, 0, 100}));
}

TEST(NavMeshAgent, PathCornersStartAtTheAgentAndEndAtTheDestination) {
    AgentWorld a(FloorWithWall(), {0, 0, -10});
    ASSERT_TRUE(a.agent->SetDestination({0, 0, 10}));
    a.Run(2);
    const NavMeshPath p = a.agent->path();
    // The agent, at least one turn at the wall's end, and the destination.
    ASSERT_GE(p.corners.size(), 3u);
    // After two seconds of walking the first corner is the agent's present position, not the place
    // where the path was planned.
    EXPECT_EQ(p.corners.front(), a.agent->position());
    EXPECT_LT(FlatDistance(p.corners.back(), {0, 0, 10}), 0.1f);
    EXPECT_NEAR(p.Length(), a.agent->remainingDistance(), 0.01f);
    // Corner 0 is the agent itself, so it steers for corner 1.
    EXPECT_EQ(a.agent->steeringTarget(), p.corners[1]);
    a.agent->ResetPath();
    EXPECT_FALSE(a.agent->hasPath());
    EXPECT_TRUE(a.agent->path().corners.empty());
    EXPECT_EQ(a.agent->remainingDistance(), 0);
}

TEST(NavMeshAgent, StopsWhenStoppedDisabledOrDestroyed) {
    AgentWorld a(FloorWithWall(), {-10, 0, -10});
    ASSERT_TRUE(a.agent->SetDestination({10, 0, -10}));
    a.Run(1);
    a.agent->isStopped = true;
    // Time to come to rest; the exact comparison after the next run needs an agent that no longer
    // moves.
    a.Run(1);
    const Vector3 held = a.agent->position();
    a.Run(0.5f);
    EXPECT_EQ(a.agent->position(), held);
    // isStopped is a pause: the path is kept, and clearing the flag resumes the walk without a new
    // SetDestination.
    EXPECT_TRUE(a.agent->hasPath());
    a.agent->isStopped = false;
    a.Run(0.5f);
    EXPECT_GT(a.agent->position().x, held.x + 0.2f);

    a.agent->SetEnabled(false);
    // Disabling takes the agent out of the system at once, with no frame in between.
    EXPECT_EQ(a.system->agentCount(), 0);
    const Vector3 off = a.object->transform().position();
    a.Run(0.5f);
    EXPECT_EQ(a.object->transform().position(), off);
    a.agent->SetEnabled(true);
    // Enabling puts it back on the navmesh at once, but the destination has to be set again.
    EXPECT_TRUE(a.agent->isOnNavMesh());
    EXPECT_FALSE(a.agent->hasPath()) << "disabling drops the path";

    Destroy(a.object);
    a.w.Frames(2);
    EXPECT_EQ(a.system->agentCount(), 0);
}

TEST(NavMeshAgent, WaitsForANavmeshAndWorksWithoutASystem) {
    {
        // Without a navigation system the agent's calls return false, and frames still run.
        TestWorld w;
        auto* agent = w.scene().Create("loner")->AddComponent<NavMeshAgent>();
        EXPECT_FALSE(agent->isOnNavMesh());
        EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
        EXPECT_FALSE(agent->Warp({1, 0, 1}));
        w.Frames(3);
    }
    TestWorld w;
    auto* system = w.engine().AddSystem(std::make_unique<NavigationSystem>());
    GameObject* go = w.scene().Create("early");
    go->transform().SetPosition({5, 0, 5});
    auto* agent = go->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    // An agent that was there first is placed as soon as the navmesh is set, without waiting for a
    // frame.
    system->SetNavMesh(Build(FloorWithWall()));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 10}));
    // Taking the navmesh away drops the agent's path as well, and the frames at the end must run
    // without one.
    system->SetNavMesh(nullptr);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    w.Frames(3);
}

}  // namespace
}  // namespace isles
