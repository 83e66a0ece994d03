// The world finds each island's joints through an index rather than a scan of every joint; it
// must step exactly as Bullet's stock world does. Hanging chains, some asleep and some swinging,
// small islands solved in one batch and a long chain solved on its own, boxes knocking into them.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/detail/IndexedDynamicsWorld.h"

namespace isles::detail {
namespace {

template <typename World>
struct Rig {
    Rig() {
        world = std::make_unique<World>(&dispatcher, &broadphase, &solver, &config);
        world->setGravity(btVector3(0, -9.81f, 0));
        auto* ground = Body(0, btVector3(0, -0.5f, 0), new btBoxShape(btVector3(200, 0.5f, 200)));
        ground->setActivationState(ISLAND_SLEEPING);
        for (int c = 0; c < 24; ++c) Chain(btVector3(float(c % 6) * 4, 12, float(c / 6) * 4), 4, c % 3 == 0, c % 2 == 0);
        Chain(btVector3(-30, 80, 0), 70, false, true);
        for (int k = 0; k < 6; ++k) {
            auto* box = Body(50, btVector3(float(k) * 4 - 1, 6, -6), new btBoxShape(btVector3(0.4f, 0.4f, 0.4f)));
            box->setLinearVelocity(btVector3(0, 0, 9));
        }
    }
    ~Rig() {
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    btRigidBody* Body(float mass, btVector3 at, btCollisionShape* shape) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    /// Links hanging from a bolt to the world, each hinged to the one above.
    void Chain(btVector3 top, int links, bool asleep, bool swinging) {
        btRigidBody* above = nullptr;
        for (int i = 0; i < links; ++i) {
            btRigidBody* link = Body(2, top - btVector3(0, float(i), 0), new btBoxShape(btVector3(0.15f, 0.45f, 0.15f)));
            const btVector3 pivot(0, 0.5f, 0);
            if (above)
                joints.push_back(std::make_unique<btPoint2PointConstraint>(*above, *link, -pivot, pivot));
            else
                joints.push_back(std::make_unique<btPoint2PointConstraint>(*link, pivot));
            world->addConstraint(joints.back().get(), true);
            if (swinging && i == links - 1) link->setLinearVelocity(btVector3(3, 0, 1));
            if (asleep) link->setActivationState(ISLAND_SLEEPING);
            above = link;
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

TEST(IslandSolve, StepsBitForBitAsTheStockWorld) {
    Rig<btDiscreteDynamicsWorld> stock;
    Rig<IndexedDynamicsWorld> indexed;
    ASSERT_EQ(stock.bodies.size(), indexed.bodies.size());
    int moving = 0;
    for (int step = 1; step <= 240; ++step) {
        stock.world->stepSimulation(1.f / 50, 0);
        indexed.world->stepSimulation(1.f / 50, 0);
        if (step % 40) continue;
        for (size_t i = 0; i < stock.bodies.size(); ++i) {
            const btTransform& a = stock.bodies[i]->getWorldTransform();
            const btTransform& b = indexed.bodies[i]->getWorldTransform();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "body " << i << " at step " << step;
            ASSERT_EQ(stock.bodies[i]->getActivationState(), indexed.bodies[i]->getActivationState()) << "body " << i;
        }
    }
    for (auto& b : indexed.bodies) moving += b->isActive() && b->getLinearVelocity().length() > 0.05f;
    EXPECT_GT(moving, 20) << "the chains are still swinging, so their joints were solved";
    // The bolted chains still hang from their bolts: a lost joint would drop them to the ground.
    EXPECT_GT(indexed.bodies[1]->getWorldTransform().getOrigin().y(), 10);
}

}  // namespace
}  // namespace isles::detail
