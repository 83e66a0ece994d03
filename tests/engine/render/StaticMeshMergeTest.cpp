/*
 * Checks that renderers whose materials differ only in tiling can be baked into one mesh without
 * changing the picture. The look test compares materials on their own; the fixture tests build
 * small scenes under a parent, hand their renderers to Merge and inspect what it returns, the
 * enabled flags of the sources and, for the walls, the pixels and batch count before and after.
 * Sources must be active and at least two must share a look, or nothing is merged.
 */
#include "engine/render/StaticMeshMerge.h"

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/scene/GameObject.h"

namespace isles::testing {
namespace {

// Makes a new Material on each call, so walls built from it do not share a pointer and can be
// merged only by comparing contents.
std::shared_ptr<Material> Windows(Vector2 tiling, Color base = Color::FromBytes(200, 190, 170)) {
    auto m = std::make_shared<Material>(base);
    m->pattern = TexturePattern::Windows;
    m->patternColor = Color::FromBytes(60, 90, 130);
    m->mainTextureScale = tiling;
    return m;
}

TEST(StaticMeshMergeLook, OnlyTilingMayDiffer) {
    const Material base = *Windows({2, 3});
    struct Case {
        const char* change;
        void (*apply)(Material&);
        bool same;
    };
    const Case cases[] = {
        {"tiling and offset", [](Material& m) { m.mainTextureScale = {7, 1}, m.mainTextureOffset = {0.5f, 0}; }, true},
        {"colour", [](Material& m) { m.color = Color::FromBytes(10, 10, 10); }, false},
        {"accent", [](Material& m) { m.patternColor = Color::white(); }, false},
        {"pattern", [](Material& m) { m.pattern = TexturePattern::Bricks; }, false},
        {"seed", [](Material& m) { m.textureSeed = 9; }, false},
        {"glow", [](Material& m) { m.emission = Color::white(); }, false},
        {"see-through", [](Material& m) { m.transparent = true; }, false},
        {"terrain shading", [](Material& m) { m.shading = ShadingModel::Terrain; }, false},
        {"unlit", [](Material& m) { m.shading = ShadingModel::Unlit; }, false},
    };
    for (const Case& c : cases) {
        Material other = base;
        c.apply(other);
        EXPECT_EQ(StaticMeshMerge::SameLook(base, other), c.same) << c.change;
    }
}

class StaticMeshMergeDraw : public RenderFixture {};

// Buildings with their own tiling drawn per object and then merged: the picture stays, the
// draws drop, the objects keep their places and the odd one out is left alone.
TEST_F(StaticMeshMergeDraw, MergedWallsDrawTheSamePictureInFewerBatches) {
    RenderSystem* rs = AddOffscreen();
    ASSERT_TRUE(rs);
    rs->renderScale = 1;
    AddSun();
    AddCamera({0, 9, -18}, {0, 3, 6});
    GameObject* town = world.scene().Create("Town");
    // The parent stands off the origin, so a merge that mixed up world space and the parent's
    // space would shift the walls by (1, 0, 2) and fail the pixel comparison.
    town->transform().SetPosition({1, 0, 2});
    struct Wall {
        Vector3 at, scale;
        Vector2 tiling;
    };
    const Wall walls[] = {{{-7, 3, 4}, {4, 6, 4}, {1, 2}}, {{-1, 2, 6}, {5, 4, 3}, {2.5f, 1.5f}}, {{5, 4, 5}, {3, 8, 3}, {1.5f, 3}}};
    std::vector<MeshRenderer*> renderers;
    for (const Wall& w : walls) {
        GameObject* go = world.scene().Create("Walls", &town->transform());
        go->transform().SetLocalPosition(w.at);
        go->transform().SetLocalScale(w.scale);
        renderers.push_back(go->AddComponent<MeshRenderer>(MeshFactory::Box(), Windows(w.tiling)));
    }
    GameObject* odd = world.scene().Create("Sign", &town->transform());
    odd->transform().SetLocalPosition({2, 1, -2});
    renderers.push_back(odd->AddComponent<MeshRenderer>(MeshFactory::Box({2, 1, 0.3f}), std::make_shared<Material>(Color::FromBytes(250, 200, 40))));

    RenderFrame();
    // A copy, because the second RenderFrame writes its picture into the same pixels.
    const std::vector<uint8_t> before = pixels;
    const int batchesBefore = rs->stats().batches;

    const std::vector<MeshRenderer*> merged = StaticMeshMerge::Merge(renderers, town->transform(), "Town Walls");
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->mesh->triangleCount(), 3 * MeshFactory::Box()->triangleCount());
    EXPECT_EQ(merged[0]->transform().parent(), &town->transform());
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(renderers[i]->enabled());
    EXPECT_TRUE(odd->GetComponent<MeshRenderer>()->enabled()) << "a look of its own is left as it is";
    // Merging leaves the source transforms alone: the third wall's local (5, 4, 5) plus the town's
    // (1, 0, 2) is still (6, 4, 7).
    EXPECT_EQ(renderers[2]->transform().position(), (Vector3{6, 4, 7}));

    RenderFrame();
    // Three wall draws become one, so two batches go; the sign still takes its own.
    EXPECT_EQ(rs->stats().batches, batchesBefore - 2);
    ASSERT_EQ(pixels.size(), before.size());
    size_t differing = 0;
    // Four bytes make a pixel and the fourth is skipped. A pixel counts as different when its
    // worst channel is off by more than 8, so small rounding differences pass.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(pixels[i + k] - before[i + k]));
        differing += worst > 8;
    }
    EXPECT_LT(differing, pixels.size() / 4 / 1000) << "the merged walls look as the separate ones did";
}

TEST_F(StaticMeshMergeDraw, AMirroredPartStillFacesOutwards) {
    GameObject* parent = world.scene().Create("Group");
    auto material = std::make_shared<Material>(Color::FromBytes(90, 90, 90));
    std::vector<MeshRenderer*> parts;
    for (float x : {-3.f, 3.f}) {
        GameObject* go = world.scene().Create("Part", &parent->transform());
        go->transform().SetLocalPosition({x, 0, 0});
        // The negative x scale mirrors the left part, which turns its triangles' winding round;
        // copied in the same index order, they would face inwards after the merge.
        go->transform().SetLocalScale({x < 0 ? -2.f : 2.f, 1, 1});
        parts.push_back(go->AddComponent<MeshRenderer>(MeshFactory::Box(), material));
    }
    const std::vector<MeshRenderer*> merged = StaticMeshMerge::Merge(parts, parent->transform(), "Merged");
    ASSERT_EQ(merged.size(), 1u);
    const Mesh& mesh = *merged[0]->mesh;
    ASSERT_EQ(mesh.triangleCount(), 24);
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const Vector3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]], c = mesh.vertices[mesh.triangles[t + 2]];
        const Vector3 centre{a.x < 0 ? -3.f : 3.f, 0, 0};
        // The cross product gives the normal that the winding implies, and the centroid minus the
        // box centre points outwards; a positive dot product means the two agree.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) * (1.f / 3) - centre), 0) << "triangle " << t / 3;
    }
}

TEST_F(StaticMeshMergeDraw, InactiveAndSingleRenderersAreLeftAlone) {
    GameObject* parent = world.scene().Create("Group");
    auto material = std::make_shared<Material>(Color::FromBytes(90, 90, 90));
    GameObject* hidden = world.scene().Create("Hidden", &parent->transform());
    auto* hiddenRenderer = hidden->AddComponent<MeshRenderer>(MeshFactory::Box(), material);
    hidden->SetActive(false);
    GameObject* shown = world.scene().Create("Shown", &parent->transform());
    auto* shownRenderer = shown->AddComponent<MeshRenderer>(MeshFactory::Box(), material);
    // Leaving out the inactive renderer and the null entry leaves a single candidate with nothing
    // to be merged with, so the result is empty and its source stays enabled.
    EXPECT_TRUE(StaticMeshMerge::Merge({hiddenRenderer, shownRenderer, nullptr}, parent->transform(), "Merged").empty());
    EXPECT_TRUE(shownRenderer->enabled());
    EXPECT_TRUE(hiddenRenderer->enabled()) << "an inactive object is not drawn into a merged mesh";
}

}  // namespace
}  // namespace isles::testing
