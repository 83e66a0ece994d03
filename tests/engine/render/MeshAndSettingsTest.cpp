/*
 * Checks mesh building, the quality levels and the fog formula by numbers alone, with no renderer
 * or window. Mesh tests walk the index list three at a time and judge each triangle by its cross
 * product, whose direction gives the facing and whose length gives twice the area. The quality
 * level and the fog values are process-wide and outlive a test. The tests that change them
 * therefore put back level 3 or call Reset at the end, so they don't leak into whatever runs next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace isles::testing {
namespace {

// One shape to check. The mesh is built when the test calls make, not when the suite is
// registered. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
};

class ClosedShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle faces away from the shape's centre, which the renderer's back-face culling needs.
TEST_P(ClosedShapes, TrianglesFaceOutward) {
    auto m = GetParam().make();
    // An empty mesh would otherwise pass, having no inward triangles to count.
    ASSERT_GT(m->triangleCount(), 0);
    Vector3 centre = m->bounds().center;
    int inward = 0;
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
        Vector3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]], c = m->vertices[m->triangles[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // Triangles of almost no area, such as slivers at a pole, have no usable normal and are
        // skipped.
        if (n.sqrMagnitude() < 1e-12f) continue;
        // Comparing the normal with the direction from the centre to the triangle's middle is a
        // sound test only for convex shapes. A concave one can have correct faces that point back
        // toward its centre.
        inward += Vector3::Dot(n, (a + b + c) / 3.f - centre) < 0;
    }
    EXPECT_EQ(inward, 0);
}

// The same square is extruded from a counter-clockwise and a clockwise outline. Both must come out
// facing outward, so Extrude may not depend on the order its caller lists the corners.
INSTANTIATE_TEST_SUITE_P(
    Factory, ClosedShapes,
    ::testing::Values(ShapeCase{"Box", [] { return MeshFactory::Box({2, 1, 3}); }},
                      ShapeCase{"Cylinder", [] { return MeshFactory::Cylinder(0.5f, 2, 9); }},
                      ShapeCase{"Capsule", [] { return MeshFactory::Capsule(0.5f, 3, 10); }},
                      ShapeCase{"Sphere", [] { return MeshFactory::Sphere(1, 12, 8); }},
                      ShapeCase{"Cone", [] {
                          auto m = MeshFactory::Cone(1, 1, 8);
                          return m;
                      }},
                      ShapeCase{"ExtrudedSquare", [] { return MeshFactory::Extrude({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 2); }},
                      ShapeCase{"ExtrudedClockwise", [] { return MeshFactory::Extrude({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFactory, BoxBoundsAndCapsuleHeight) {
    auto box = MeshFactory::Box({2, 4, 6});
    EXPECT_EQ(box->bounds().extents, (Vector3{1, 2, 3}));
    // The height of 3 includes both round caps, hence a half extent of 1.5 rather than 2.
    auto cap = MeshFactory::Capsule(0.5f, 3);
    EXPECT_NEAR(cap->bounds().extents.y, 1.5f, 1e-4f);
    EXPECT_NEAR(cap->bounds().extents.x, 0.5f, 1e-4f);
}

TEST(MeshFactory, ConcaveOutlineTriangulatesToItsArea) {
    // An L shape: area 3.
    std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    auto tris = MeshFactory::Triangulate(l);
    // A simple outline of n corners splits into n - 2 triangles: six corners give four triangles,
    // or twelve indices.
    ASSERT_EQ(tris.size(), 12u);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vector2 a = l[tris[i]], b = l[tris[i + 1]], c = l[tris[i + 2]];
        // The absolute value makes the sum independent of winding, so only the covered area is
        // checked here.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    EXPECT_NEAR(area, 3, 1e-5f);
}

TEST(MeshFactory, TerrainFollowsTheHeightfieldAndColoursByHeightAndSlope) {
    // Five samples over 40 m lie 10 m apart, and each column is 2 m higher than the last. At x =
    // 15, halfway between columns 1 and 2, the height is (2 + 4) / 2 = 3.
    Heightfield f(5, 5, {0, 0}, {40, 40});
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) f.Set(c, r, c * 2.f);
    EXPECT_NEAR(f.Sample(15, 7), 3.f, 1e-4f);
    EXPECT_NEAR(f.Sample(-50, 7), 0.f, 1e-4f) << "clamped outside";
    auto m = MeshFactory::Terrain(f);
    ASSERT_EQ(m->vertices.size(), 25u);
    // Index 4 is the last column of the first row, height 4 * 2 = 8. Vertices stored column by
    // column would give 0 here.
    EXPECT_EQ(m->vertices[4].y, 8.f);
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
        Vector3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]], c = m->vertices[m->triangles[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "terrain faces up";
    }
    TerrainPalette p;
    EXPECT_EQ(MeshFactory::TerrainColor(p, 0.5f, 2), p.sand);
    // Same height, different slope: only the steepness turns grass into rock.
    Color grass = MeshFactory::TerrainColor(p, 10, 5), cliff = MeshFactory::TerrainColor(p, 10, 60);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_EQ(cliff, p.rock);
}

// Far tiles draw coarser levels that cover the same ground and share the finest rim, so a
// coarse tile next to a fine one leaves no crack.
TEST(MeshFactory, TerrainLevelsCoverTheFieldAndKeepTheFinestRim) {
    Heightfield f(33, 33, {-80, -80}, {160, 160});
    for (int c = 0; c < 33; ++c)
        for (int r = 0; r < 33; ++r) f.Set(c, r, std::sin(c * 0.7f) * 4 + std::cos(r * 1.1f) * 3);
    auto m = MeshFactory::Terrain(f, {}, 2);
    ASSERT_EQ(m->lods.size(), 2u);
    // Collects the vertices on the outer edge, sorted so that two levels can be compared whatever
    // order they store them in. The comparison is exact, so a coarser level must keep every rim
    // point with its height unchanged.
    auto rim = [](const Mesh& mesh) {
        std::vector<std::tuple<float, float, float>> out;
        for (Vector3 v : mesh.vertices)
            if (std::fabs(std::fabs(v.x) - 80) < 1e-3f || std::fabs(std::fabs(v.z) - 80) < 1e-3f) out.emplace_back(v.x, v.y, v.z);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Half the y part of the cross product is the triangle's area seen from above, whatever its
    // slope. With each triangle facing up, overlaps would add to the sum and holes would take from
    // it.
    auto groundArea = [](const Mesh& mesh) {
        float area = 0;
        for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
            Vector3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]], c = mesh.vertices[mesh.triangles[i + 2]];
            float y = Vector3::Cross(b - a, c - a).y;
            EXPECT_GT(y, 0) << "every triangle faces up";
            area += y / 2;
        }
        return area;
    };
    const Mesh* finer = m.get();
    for (const MeshLod& lod : m->lods) {
        EXPECT_LT(lod.mesh->triangleCount(), finer->triangleCount());
        // The first level only has to start beyond 0, the second beyond the first.
        EXPECT_GT(lod.fromDistance, finer == m.get() ? 0.f : m->lods.front().fromDistance);
        EXPECT_EQ(rim(*lod.mesh), rim(*m));
        EXPECT_NEAR(groundArea(*lod.mesh), 160.f * 160.f, 1.f) << "no holes, no overlaps";
        finer = lod.mesh.get();
    }
    EXPECT_NEAR(groundArea(*m), 160.f * 160.f, 1.f);
    EXPECT_TRUE(MeshFactory::Terrain(f, {}, 8)->lods.empty()) << "a grid of four cells has no coarser level";
}

TEST(QualitySettings, LevelsChangeShadowAndDrawDistance) {
    QualitySettings::SetQualityLevel(0);
    EXPECT_FALSE(QualitySettings::current().shadows);
    float lowDraw = QualitySettings::current().drawDistance;
    QualitySettings::SetQualityLevel(3);
    // Held by value, so it keeps the level 3 numbers after the switch to level 5.
    const QualityLevel medium = QualitySettings::current();
    EXPECT_TRUE(medium.shadows);
    QualitySettings::SetQualityLevel(5);
    EXPECT_GT(QualitySettings::current().shadowResolution, medium.shadowResolution);
    EXPECT_GT(QualitySettings::current().shadowDistance, medium.shadowDistance);
    EXPECT_GT(medium.drawDistance, lowDraw);
    ScopedLogCapture log;
    // A level that doesn't exist is refused with a log message, and level 5 stays in force.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_TRUE(log.Contains("out of range"));
    QualitySettings::SetQualityLevel(3);
}

TEST(RenderSettings, FogFactorByMode) {
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::FogFactor(1000), 0) << "fog off";
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 110;
    // No mode has been set yet, so this relies on Reset choosing the linear one: (60 - 10) / (110
    // - 10) = 0.5.
    EXPECT_NEAR(RenderSettings::FogFactor(60), 0.5f, 1e-5f);
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.01f;
    // Density times distance is 0.01 * 100 = 1, so the factor is 1 - 1/e, about 0.63.
    EXPECT_NEAR(RenderSettings::FogFactor(100), 1 - std::exp(-1.f), 1e-5f);
    RenderSettings::Reset();
}

}  // namespace
}  // namespace isles::testing
