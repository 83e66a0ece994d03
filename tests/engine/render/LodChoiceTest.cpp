// Which level of detail a batch draws: measured to the nearest point of each instance's box,
// so a large tile beside the camera keeps its fine level and one far off takes a coarse one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/MeshFactory.h"
#include "engine/render/detail/LodChoice.h"

namespace isles::detail {
namespace {

TEST(LodChoice, DistanceIsToTheNearestPointOfThePlacedBox) {
    Bounds unit{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        const char* what;
        Matrix4x4 placement;
        Vector3 eye;
        float expected;
    };
    const Case cases[] = {
        {"inside", Matrix4x4::identity(), {0.5f, 0, 0}, 0},
        {"in front of a face", Matrix4x4::identity(), {4, 0, 0}, 3},
        {"off a corner", Matrix4x4::identity(), {4, 5, 1}, 5},
        {"moved and scaled", Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), {2, 2, 2}), {20, 0, 0}, 8},
        // Turned 45 degrees about y, the world-aligned box around it reaches sqrt(2) along x.
        {"turned", Matrix4x4::TRS({}, Quaternion::Euler(0, 45, 0), Vector3::one()), {5, 0, 0}, 5 - 1.41421f},
    };
    for (const Case& c : cases) EXPECT_NEAR(DistanceToBox(unit, c.placement, c.eye), c.expected, 1e-3f) << c.what;
}

TEST(LodChoice, LevelFollowsTheNearestInstance) {
    // A 640 m tile with two coarser levels, like the world's ground tiles.
    Heightfield field(129, 129, {0, 0}, {640, 640});
    auto tile = MeshFactory::Terrain(field, {}, 2);
    ASSERT_EQ(tile->lods.size(), 2u);
    const float first = tile->lods[0].fromDistance, second = tile->lods[1].fromDistance;
    const Mesh* fine = tile.get();
    const Mesh* coarse = tile->lods[0].mesh.get();
    const Mesh* coarsest = tile->lods[1].mesh.get();
    const Matrix4x4 here = Matrix4x4::identity();
    const std::vector<Matrix4x4> one{here};

    EXPECT_EQ(ChooseLod(*tile, one, {320, 10, 320}), fine) << "standing on it";
    EXPECT_EQ(ChooseLod(*tile, one, {-first - 5, 0, 320}), coarse) << "past the first level's distance from its near edge";
    EXPECT_EQ(ChooseLod(*tile, one, {-second - 5, 0, 320}), coarsest);
    // Close to its edge the fine level stays, however far its centre is.
    EXPECT_EQ(ChooseLod(*tile, one, {-20, 0, 320}), fine);
    const std::vector<Matrix4x4> twoTiles{Matrix4x4::TRS({-2000, 0, 0}, Quaternion::identity(), Vector3::one()), here};
    EXPECT_EQ(ChooseLod(*tile, twoTiles, {320, 10, 320}), fine) << "one near instance keeps the whole batch fine";
    EXPECT_EQ(ChooseLod(*MeshFactory::Box({1, 1, 1}), one, {1000, 0, 0})->lods.size(), 0u) << "a mesh without levels draws itself";
}

}  // namespace
}  // namespace isles::detail
