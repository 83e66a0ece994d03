/*
 * Compares the pair counts a CountingPairCache gives for a proxy with a recount of its pair list,
 * and checks in a stepped scene that removing many static colliders leaves a body resting on what
 * is still there. The first test feeds seeded random boxes straight to a Bullet broadphase. The
 * second judges the result by a crate's height.
 */
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/detail/CountingPairCache.h"

using namespace isles;
using isles::detail::CountingPairCache;
using isles::testing::PhysicsScene;

namespace {

/// The pairs each proxy is in, counted from the cache's own pair list.
std::map<const btBroadphaseProxy*, int> Recount(btOverlappingPairCache& cache) {
    // A proxy without pairs gets no entry, so a missing key has to be read as zero.
    std::map<const btBroadphaseProxy*, int> counts;
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        ++counts[pairs[i].m_pProxy0];
        ++counts[pairs[i].m_pProxy1];
    }
    return counts;
}

}  // namespace

TEST(PairCache, CountsFollowTheBroadphaseThroughMovesAndRemovals) {
    CountingPairCache cache;
    btCollisionDispatcher* dispatcher = nullptr;
    // The broadphase points to the cache without owning it, so the cache is declared first and
    // outlives it.
    btDbvtBroadphase broadphase(&cache);
    std::minstd_rand rng(7);
    std::uniform_real_distribution<float> place(0, 40);
    std::vector<btBroadphaseProxy*> live;
    auto box = [&] {
        btVector3 lo(place(rng), 0, place(rng));
        return std::pair{lo, lo + btVector3(3, 3, 3)};
    };
    // A round adds ten proxies and removes six, so the live set grows by four, to 160 after 40
    // rounds, while the area stays the same and overlaps grow denser.
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 10; ++i) {
            auto [lo, hi] = box();
            // Group 1 with mask -1 lets any two proxies pair, so overlap alone decides.
            live.push_back(broadphase.createProxy(lo, hi, 0, nullptr, 1, -1, dispatcher));
        }
        for (int i = 0; i < 5 && !live.empty(); ++i) {
            auto [lo, hi] = box();
            broadphase.setAabb(live[rng() % live.size()], lo, hi, dispatcher);
        }
        broadphase.calculateOverlappingPairs(dispatcher);
        for (int i = 0; i < 6 && !live.empty(); ++i) {
            size_t k = rng() % live.size();
            broadphase.destroyProxy(live[k], dispatcher);
            live.erase(live.begin() + static_cast<long>(k));
        }
        const auto counts = Recount(cache);
        for (btBroadphaseProxy* p : live) {
            auto it = counts.find(p);
            ASSERT_EQ(cache.PairsOf(p), it == counts.end() ? 0 : it->second) << "round " << round;
        }
        // The loop above covers live proxies; this one catches pairs that still name a destroyed
        // one.
        for (const auto& [proxy, n] : counts)
            ASSERT_NE(std::find(live.begin(), live.end(), proxy), live.end()) << "a pair outlived its proxy, round " << round;
    }
    ASSERT_GT(cache.getNumOverlappingPairs(), 0) << "the boxes must overlap for the test to mean anything";
    for (btBroadphaseProxy* p : live) broadphase.destroyProxy(p, dispatcher);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
}

TEST(PairCache, SceneryOffInBulkLeavesBodiesOnWhatRemains) {
    PhysicsScene s;
    s.Ground();
    Rigidbody* crate = s.Body("Crate", {0, 0.5f, 0});
    std::vector<GameObject*> scenery;
    for (int i = 0; i < 300; ++i) {
        GameObject* g = s.scene().Create("Rock");
        g->transform().SetPosition({static_cast<float>(i % 20) * 4 - 40, 0.5f, static_cast<float>(i / 20) * 4 + 10});
        g->AddComponent<BoxCollider>();
        scenery.push_back(g);
    }
    // The slab's top is at 0.04, so the crate, whose centre is 0.5 above its base, belongs at 0.54
    // on it and at 0.5 on the ground.
    GameObject* underfoot = s.scene().Create("Slab");
    underfoot->transform().SetPosition({0, 0.02f, 0});
    underfoot->AddComponent<BoxCollider>()->SetSize({4, 0.04f, 4});
    s.Seconds(1);
    for (GameObject* g : scenery) g->SetActive(false);
    s.Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, 0.54f, 0.05f) << "still on the slab";
    underfoot->SetActive(false);
    s.Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "down onto the ground once the slab is gone";
}
