/*
 * Runs the same falling pile in three fresh worlds and compares hashes of the final poses, so a
 * difference in a single bit fails the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PhysicsScene.h"

using namespace isles;
using isles::testing::PhysicsScene;

namespace {

uint64_t Mix(uint64_t h, float v) {
    uint32_t bits;
    // Copying the bits avoids rounding, and even 0 and -0 hash differently.
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

/// A small pile of boxes and balls dropped on a terrain; returns a hash of the final poses.
uint64_t RunPile() {
    PhysicsScene s;
    s.Terrain(17, 32, 3);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Piece 7, for example, is a ball of mass 2.75 starting at (0, 11.7, 0.6).
        Rigidbody* rb = s.Body("Piece", {(i % 3) * 0.7f - 0.7f, 4 + i * 1.1f, (i / 3) * 0.3f}, 1 + i * 0.25f, i % 2 == 1);
        rb->transform().SetRotation(Quaternion::Euler(i * 17.f, i * 31.f, 0));
        bodies.push_back(rb);
    }
    s.Seconds(3);
    uint64_t h = 1469598103934665603ull;
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->transform().position();
        Quaternion q = rb->transform().rotation();
        // The order of the values matters, since each step feeds on the last hash.
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = Mix(h, v);
    }
    return h;
}

}  // namespace

TEST(Determinism, SameSceneGivesTheSamePosesBitForBit) {
    const uint64_t first = RunPile();
    EXPECT_EQ(RunPile(), first);
    EXPECT_EQ(RunPile(), first) << "a third fresh world as well";
}
