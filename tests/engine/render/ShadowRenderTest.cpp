// The sun's shadow on the ground in the offscreen renderer, and how soon it follows a caster
// that moves (a software rasteriser lets one shadow map serve more than one frame).
#include "RenderFixture.h"

namespace isles::testing {
namespace {

class ShadowRender : public RenderFixture {
protected:
    /// Mean brightness of the pixels around a world point on the ground.
    int Brightness(const Camera& cam, Vector3 world) const {
        Vector3 s = cam.WorldToScreenPoint(world);
        int x = static_cast<int>(s.x), y = height - 1 - static_cast<int>(s.y);
        Rgb c = Mean(x - 2, y - 2, x + 3, y + 3);
        return c.r + c.g + c.b;
    }
};

TEST_F(ShadowRender, ShadowFallsBehindTheCasterAndFollowsItWithinTwoFrames) {
    ASSERT_TRUE(AddOffscreen());
    AddBox({0, -0.5f, 0}, {80, 1, 80}, Color::FromBytes(200, 200, 200));
    AddSun({60, 0, 0});  // down and toward +z: shadows fall on the +z side
    GameObject* cube = AddBox({-6, 1, 0}, {2, 2, 2}, Color::FromBytes(200, 60, 60));
    const Camera* cam = AddCamera({0, 20, 14}, {0, 0, 0})->GetComponent<Camera>();
    RenderSettings::fog = false;
    const Vector3 left{-6, 0, 1.6f}, right{6, 0, 1.6f};

    RenderFrame();
    int litRight = Brightness(*cam, right);
    EXPECT_LT(Brightness(*cam, left), litRight * 2 / 3) << "the cube's shadow lies behind it";

    cube->transform().SetPosition({6, 1, 0});
    RenderFrame();
    RenderFrame();
    EXPECT_LT(Brightness(*cam, right), litRight * 2 / 3) << "the shadow moved with the cube";
    EXPECT_GT(Brightness(*cam, left), litRight * 9 / 10) << "and left the old spot lit";
}

}  // namespace
}  // namespace isles::testing
