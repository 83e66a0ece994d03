/*
 * Tests a sea of nine tiles that follows a boat in grid steps while a worker thread computes the
 * wave heights for the tile meshes. Sea builds the scene, and a test changes the boat or the
 * waves, notes the engine time and calls UntilUploadAfter, so that what it then reads comes from a
 * job queued after the change. The waves are changed through WaterController::current. Other tests
 * check the thinned mesh drawn for a flat centre tile, bad sizes set before the first frame, and
 * scene reloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "water/EndlessWaterSquare.h"
#include "water/WaterController.h"

namespace isles::testing {
namespace {

struct SnapCase {
    Vector3 boat;
    Vector3 expected;
};

TEST(WaterTiles, SnapsToTheInnerGridWithHalvesToEven) {
    const SnapCase cases[] = {
        {{12.5f, 0, -7.5f}, {10, 3, -10}},  // 2.5 -> 2 and -1.5 -> -2
        {{2.4f, 9, -2.4f}, {0, 3, 0}},      // less than half a cell from the origin
        {{7.6f, 0, 17.4f}, {10, 3, 15}},
    };
    // The height 3 comes from the second argument; the boat's own 9 in the second case is dropped.
    // In the last case 7.6 / 5 = 1.52 rounds to 2, giving 10, and 17.4 / 5 = 3.48 rounds to 3,
    // giving 15.
    for (const SnapCase& c : cases) EXPECT_EQ(EndlessWaterSquare::SnapToGrid(c.boat, {0, 3, 0}, 5), c.expected) << c.boat.x;
}

class Sea {
public:
    // No frame runs here, so a test can still change the tiles' fields before they are first used.
    // The default waves give a flat sea.
    Sea(WaveShape waves = {}) : world(1.f / 60) {
        GameObject* controller = world.scene().Create("Water");
        controller->AddComponent<WaterController>()->waves = waves;
        boat = world.scene().Create("Boat");
        tiles = world.scene().Create("Sea")->AddComponent<EndlessWaterSquare>();
        tiles->boatObj = boat;
        tiles->waterSqrObj = [](Scene& s) {
            GameObject* tile = s.Create("Water Square");
            tile->AddComponent<MeshRenderer>();
            return tile;
        };
    }

    /// Runs frames until a worker result has been uploaded for a job queued after `since`;
    /// frames pause a little so the worker, not the frame count, sets the pace.
    bool UntilUploadAfter(float since) {
        // Bounded so that a worker that never delivers fails the test instead of hanging it: 5000
        // rounds sleep for at least 5 seconds in total.
        for (int i = 0; i < 5000; ++i) {
            world.Frames(1);
            // Strictly later: a job queued at the very time `since` was read may have used the old
            // boat position or waves. Passing -1 accepts the first job, even one queued at time 0.
            if (tiles->uploadedSecondsSinceStart() > since) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TestWorld world;
    GameObject* boat = nullptr;
    EndlessWaterSquare* tiles = nullptr;
};

TEST(WaterTiles, NineTilesCentredWithTheOuterOnesOneMetreDown) {
    Sea sea;
    sea.world.Frames(1);
    ASSERT_EQ(sea.tiles->waterSquares.size(), 9u);
    const WaterSquare& centre = sea.tiles->waterSquares[0];
    EXPECT_EQ(centre.width, 161);
    // centerPos is the tile's low corner: the mesh runs from 0 to 800 on x and z, so the tile
    // covers -400 to 400 around the sea's origin. At 5 m spacing that takes 800 / 5 + 1 = 161
    // lines each way, and 161 x 161 = 25921 vertices.
    EXPECT_EQ(centre.centerPos, (Vector3{-400, 0, -400}));
    EXPECT_EQ(centre.mesh()->vertices.size(), 25921u);
    EXPECT_EQ(centre.mesh()->vertices.back(), (Vector3{800, 0, 800}));
    EXPECT_EQ(centre.mesh()->name, "Water Mesh");
    for (size_t i = 1; i < 9; ++i) {
        const WaterSquare& outer = sea.tiles->waterSquares[i];
        // 800 m at 25 m spacing: 800 / 25 + 1 = 33 lines, and 33 x 33 = 1089 vertices.
        EXPECT_EQ(outer.width, 33);
        EXPECT_FLOAT_EQ(outer.centerPos.y, -1.0f);
        EXPECT_EQ(outer.mesh()->vertices.size(), 1089u);
    }
    // Outer tiles in order i = -1..1, j = -1..1 without the centre.
    EXPECT_EQ(sea.tiles->waterSquares[1].centerPos, (Vector3{-1200, -1, -1200}));
    // Each step of i or j shifts the corner by a tile width: 800 - 400 = 400 here, and -800 - 400
    // = -1200 for the first outer tile.
    EXPECT_EQ(sea.tiles->waterSquares[8].centerPos, (Vector3{400, -1, 400}));
}

TEST(WaterTiles, FollowTheBoatAcrossATileEdgeWithTheWorkersHeights) {
    WaveShape waves;
    waves.amplitude = 0.5f;
    Sea sea(waves);
    sea.world.Frames(1);
    ASSERT_TRUE(sea.UntilUploadAfter(-1));
    // Across the centre tile's edge, and half a cell off the grid.
    sea.boat->transform().SetPosition({412.4f, 0, -7.6f});
    // Read after the move, so the upload waited for belongs to a job that saw the new position.
    // 412.4 / 5 = 82.48 snaps to 82, giving 410, and -7.6 / 5 = -1.52 snaps to -2, giving -10.
    const float moved = sea.world.engine().time().time;
    ASSERT_TRUE(sea.UntilUploadAfter(static_cast<float>(moved)));
    EXPECT_EQ(sea.tiles->transform().position(), (Vector3{410, 0, -10}));
    EXPECT_EQ(sea.tiles->uploadedOceanPos(), (Vector3{410, 0, -10}));

    // The same heights computed here, on this thread, for the job's time and sea position.
    const WaterController* water = WaterController::current.get();
    ASSERT_NE(water, nullptr);
    // The job's own time, not the engine's current one, since frames kept running while the worker
    // computed.
    const float t = sea.tiles->uploadedSecondsSinceStart();
    const Vector3 ocean = sea.tiles->uploadedOceanPos();
    size_t differing = 0, checked = 0;
    float lowest = 1e9f, highest = -1e9f;
    for (const WaterSquare& square : sea.tiles->waterSquares)
        for (const Vector3& v : square.mesh()->vertices) {
            const float expected = water->GetWaveYPos(square.centerPos + v + ocean, t);
            // Compared exactly, as both sides should come from the same function and inputs.
            // Mismatches are counted because there are 34633 vertices, and a failure for each
            // would swamp the log.
            if (v.y != expected) ++differing;
            lowest = std::min(lowest, v.y), highest = std::max(highest, v.y);
            ++checked;
        }
    EXPECT_EQ(differing, 0u) << "of " << checked;
    EXPECT_GT(highest - lowest, 0.5f) << "the swell is in the meshes";
}

TEST(WaterTiles, AFlatSeaIsUploadedOnceAndStillFollowsTheBoat) {
    Sea sea;
    sea.world.Frames(2);
    ASSERT_TRUE(sea.UntilUploadAfter(sea.world.engine().time().time));
    const Mesh& centre = *sea.tiles->waterSquares[0].mesh();
    // Taken after an upload has arrived, so any later rise means the mesh was written again.
    const uint64_t version = centre.version();
    for (const Vector3& n : centre.normals) ASSERT_EQ(n, (Vector3{0, 1, 0}));
    EXPECT_EQ(centre.vertices.back(), (Vector3{800, 0, 800}));

    sea.boat->transform().SetPosition({412.4f, 0, -7.6f});
    const float moved = sea.world.engine().time().time;
    ASSERT_TRUE(sea.UntilUploadAfter(moved));
    // The result counts as uploaded and carries the new sea position even though the mesh version
    // below stays the same.
    EXPECT_EQ(sea.tiles->uploadedOceanPos(), (Vector3{410, 0, -10}));
    EXPECT_EQ(centre.version(), version) << "flat heights are not re-uploaded";

    // A swell set later reaches the meshes.
    WaterController::current->waves.amplitude = 0.5f;
    const float swelled = sea.world.engine().time().time;
    ASSERT_TRUE(sea.UntilUploadAfter(swelled));
    EXPECT_GT(centre.version(), version);
    EXPECT_TRUE(std::any_of(centre.vertices.begin(), centre.vertices.end(), [](const Vector3& v) { return v.y != 0; }));
}

// FlatLines picks which grid lines a flat tile keeps, as rising indexes from 0 to width - 1. The
// cases include the two tile sizes used above, a tile with only its two ends, and an even width,
// whose middle rounds down: (160 - 1) / 2 = 79.
TEST(WaterTiles, FlatLinesKeepTheMiddleFineAndBothEnds) {
    struct Case {
        int width;
        float spacing;
    };
    const Case cases[] = {{161, 5}, {33, 25}, {2, 5}, {251, 3.2f}, {160, 5}};
    for (const Case& c : cases) {
        const std::vector<int> lines = WaterSquare::FlatLines(c.width, c.spacing);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), 0) << c.width;
        EXPECT_EQ(lines.back(), c.width - 1) << c.width;
        const int middle = (c.width - 1) / 2;
        for (size_t k = 1; k < lines.size(); ++k) {
            const int gap = lines[k] - lines[k - 1];
            EXPECT_GE(gap, 1) << c.width << " lines rise";
            // A gap cannot be smaller than one cell, so the limit grows to the spacing when that
            // exceeds kCoarsestCell. The small margin absorbs rounding with spacings such as 3.2.
            EXPECT_LE(gap * c.spacing, std::max(c.spacing, WaterSquare::kCoarsestCell) + 1e-3f) << c.width;
            // Distance in metres from the middle to the nearer end of the gap; a gap that starts
            // inside the fine reach must not skip a line.
            const float nearest = std::min(std::abs(lines[k] - middle), std::abs(lines[k - 1] - middle)) * c.spacing;
            if (nearest < WaterSquare::kFineReach) EXPECT_EQ(gap, 1) << c.width << " fine near the middle";
        }
    }
    EXPECT_EQ(WaterSquare::FlatLines(33, 25).size(), 33u) << "the outer tiles keep every line";
    // With a single line, index 0 is both ends and must appear once.
    EXPECT_EQ(WaterSquare::FlatLines(1, 5), std::vector<int>{0});
}

TEST(WaterTiles, AFlatCentreTileIsDrawnLighterWithTheGridsOwnVerticesNearTheBoat) {
    Sea sea;
    sea.world.Frames(2);
    ASSERT_TRUE(sea.UntilUploadAfter(sea.world.engine().time().time));
    const WaterSquare& centre = sea.tiles->waterSquares[0];
    const Mesh* drawn = centre.drawnMesh();
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn, centre.mesh());
    // The saving has to be real: less than a quarter of the full grid's triangles.
    EXPECT_LT(drawn->triangleCount() * 4, centre.mesh()->triangleCount());
    EXPECT_EQ(drawn->bounds().center, centre.mesh()->bounds().center);
    EXPECT_EQ(drawn->bounds().extents, centre.mesh()->bounds().extents);
    // Every grid vertex within the fine reach of the boat is drawn as it is.
    const Vector3 middle{400, 0, 400};
    size_t nearGrid = 0, nearDrawn = 0;
    // Counts vertices in a square around the middle. The middle is 400, 400 in mesh coordinates
    // because the mesh starts at the tile's corner while the boat sits at the world origin.
    for (const Vector3& v : centre.mesh()->vertices)
        nearGrid += std::max(std::abs(v.x - middle.x), std::abs(v.z - middle.z)) <= WaterSquare::kFineReach;
    for (const Vector3& v : drawn->vertices) {
        EXPECT_EQ(std::fmod(v.x, 5.f), 0.f);
        EXPECT_EQ(std::fmod(v.z, 5.f), 0.f);
        EXPECT_EQ(v.y, 0.f);
        nearDrawn += std::max(std::abs(v.x - middle.x), std::abs(v.z - middle.z)) <= WaterSquare::kFineReach;
    }
    // The drawn vertices were just shown to lie on the 5 m grid, so equal counts mean that none
    // near the boat was dropped.
    EXPECT_EQ(nearDrawn, nearGrid);
    for (uint32_t index : drawn->triangles) ASSERT_LT(index, drawn->vertices.size());
    for (size_t i = 1; i < 9; ++i) EXPECT_EQ(sea.tiles->waterSquares[i].drawnMesh(), sea.tiles->waterSquares[i].mesh());

    // With a swell every tile draws its full grid, heights and all.
    WaterController::current->waves.amplitude = 0.5f;
    ASSERT_TRUE(sea.UntilUploadAfter(sea.world.engine().time().time));
    EXPECT_EQ(centre.drawnMesh(), centre.mesh());
    // And a calm sea goes back to the lighter mesh.
    WaterController::current->waves.amplitude = 0;
    ASSERT_TRUE(sea.UntilUploadAfter(sea.world.engine().time().time));
    ASSERT_NE(centre.drawnMesh(), centre.mesh());
    for (const Vector3& v : centre.drawnMesh()->vertices) ASSERT_EQ(v.y, 0.f);
}

TEST(WaterTiles, SmallMovesLeaveTheSeaWhereItIs) {
    Sea sea;
    sea.world.Frames(2);
    sea.boat->transform().SetPosition({2.4f, 0, -2.4f});
    sea.world.Frames(5);
    // 2.4 / 5 = 0.48 rounds to 0 on both axes, so the sea must not creep along with the boat.
    EXPECT_EQ(sea.tiles->transform().position(), Vector3{});
}

TEST(WaterTiles, ZeroSpacingAndWidthAreRefusedWithALog) {
    Sea sea;
    sea.tiles->innerSquareResolution = 0;
    sea.tiles->outerSquareResolution = -3;
    sea.tiles->squareWidth = 0;
    sea.world.Frames(3);
    ASSERT_EQ(sea.tiles->waterSquares.size(), 9u);
    for (const WaterSquare& square : sea.tiles->waterSquares) {
        EXPECT_GT(square.spacing, 0);
        // The fallback sizes must also stay within 256 x 256 vertices per tile.
        EXPECT_LE(square.width * square.width, 65536);
    }
    // Snapping divides by the inner spacing, so a zero let through would show up here as a
    // position that is not finite.
    EXPECT_TRUE(std::isfinite(sea.tiles->transform().position().x));
}

// Run under ThreadSanitizer by scripts/test.sh --tsan.
TEST(WaterTiles, ReloadWhileAJobIsQueuedIsClean) {
    WaveShape waves;
    waves.amplitude = 1;
    TestWorld world(1.f / 60);
    auto build = [&waves](Scene& s) {
        s.Create("Water")->AddComponent<WaterController>()->waves = waves;
        GameObject* boat = s.Create("Boat");
        auto* tiles = s.Create("Sea")->AddComponent<EndlessWaterSquare>();
        tiles->boatObj = boat;
        // Fine tiles make each job long enough to be running when the scene goes.
        tiles->innerSquareResolution = 3.2f;
        tiles->outerSquareResolution = 3.2f;
    };
    // The builder refers to `waves` and runs again on each load, so `waves` is declared before the
    // world and outlives it.
    world.engine().RegisterScene(0, "sea", build);
    for (int reload = 0; reload < 6; ++reload) {
        ASSERT_TRUE(world.engine().LoadSceneImmediate(0));
        // Runs 1, 2, 3, 1, 2, 3 frames before the next load, so the scene is torn down at
        // different stages of the worker's job.
        world.Frames(1 + reload % 3);
    }
    EXPECT_NE(world.scene().Find("Sea"), nullptr);
}

}  // namespace
}  // namespace isles::testing
