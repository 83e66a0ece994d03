// A large see-through surface that a wall hides is left out on a software rasteriser, and shows
// again within two frames of the wall going away.
#include "RenderFixture.h"

namespace isles::testing {
namespace {

class HiddenSurfaceRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RenderSettings::fog = false;
    }
    /// A 200 m square of water-like glass, 3200 triangles, at the ground.
    void AddGlassPlane() {
        auto glass = std::make_shared<Material>(Color{0.1f, 0.3f, 0.9f, 0.8f}, ShadingModel::Unlit);
        glass->transparent = true;
        world.scene().Create("Glass")->AddComponent<MeshRenderer>(MeshFactory::Plane({200, 200}, 40, 40), glass);
    }
    static bool Glassy(Rgb c) { return c.b > 150 && c.b > c.r + 80; }
};

TEST_F(HiddenSurfaceRender, HiddenPlaneReturnsWithinTwoFramesOfBeingUncovered) {
    ASSERT_TRUE(AddOffscreen());
    AddSun();
    AddGlassPlane();
    GameObject* wall = AddBox({0, 5, -15}, {400, 400, 1}, Color::FromBytes(200, 60, 40));
    AddCamera({0, 5, -20}, {0, 0, 0});
    for (int i = 0; i < 4; ++i) RenderFrame();
    Rgb covered = Mean(150, 160, 170, 170);
    EXPECT_GT(covered.r, covered.b + 80) << "the wall fills the view";

    wall->SetActive(false);
    RenderFrame();
    RenderFrame();
    EXPECT_TRUE(Glassy(Mean(150, 160, 170, 170))) << "the plane shows again";
}

}  // namespace
}  // namespace isles::testing
