/*
 * Checks the camera's conversions between world, screen and ray, and how Camera::main picks its
 * camera. The conversions are tested against each other by round trip and then tied to the
 * transform's forward vector, so an error shared by both directions still shows. Screen size is
 * global and is set before any conversion.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace isles::testing {
namespace {

// One camera setup. rect is in fractions of the screen, as the centre calculation in the test
// shows.
struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position, euler;
    ViewportRect rect;
};

class CameraMath : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraMath, WorldScreenRoundTripAndRays) {
    Screen::SetSize(320, 180);
    TestWorld w;
    const CameraCase& c = GetParam();
    GameObject* go = w.scene().Create("Cam");
    go->transform().SetPosition(c.position);
    go->transform().SetEulerAngles(c.euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 20;
    cam->rect = c.rect;

    // z is the depth along the camera's forward axis, not the distance to the point. In the
    // Viewport case the rect covers x 160 to 320 and y 45 to 135, so the second and third points
    // lie outside it and must still convert.
    for (Vector3 screen : {Vector3{160, 90, 10}, Vector3{10, 170, 35}, Vector3{300, 5, 2}}) {
        Vector3 world = cam->ScreenToWorldPoint(screen);
        Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
        // The ray through that pixel passes through the world point.
        Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        Vector3 to = world - ray.origin;
        // The cross product is zero when the point lies on the ray's line. The dot product then
        // rules out a point behind the origin.
        EXPECT_NEAR(Vector3::Cross(to, ray.direction).magnitude(), 0, 1e-2f);
        EXPECT_GT(Vector3::Dot(to, ray.direction), -1e-3f);
    }
    // The centre of the viewport looks along the camera's forward.
    float cx = (c.rect.x + c.rect.width / 2) * 320, cy = (c.rect.y + c.rect.height / 2) * 180;
    // For the Viewport case cx is (0.5 + 0.25) * 320 = 240 and cy is (0.25 + 0.25) * 180 = 90.
    Vector3 ahead = cam->ScreenToWorldPoint({cx, cy, 7});
    Vector3 expected = c.position + go->transform().forward() * 7;
    EXPECT_NEAR(Vector3::Distance(ahead, expected), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Views, CameraMath,
                         ::testing::Values(CameraCase{"Perspective", false, {1, 2, 3}, {10, 30, 0}, {}},
                                           CameraCase{"Orthographic", true, {0, 100, 0}, {90, 0, 0}, {}},
                                           CameraCase{"Viewport", false, {-5, 1, 0}, {0, -45, 5}, {0.5f, 0.25f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, IsTheEnabledCameraTaggedMainCamera) {
    TestWorld w;
    auto* other = w.scene().Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* mainGo = w.scene().Create("Main");
    mainGo->tag = "MainCamera";
    auto* main = mainGo->AddComponent<Camera>();
    // The lower depth must put this camera first although Other was created earlier.
    main->depth = -1;
    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(Camera::allCameras().front(), main) << "depth order";
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    // An inactive object takes its camera out just as a disabled component does, and out of
    // allCameras as well.
    mainGo->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras().front(), other);
}

TEST(CameraMain, PointBehindThePerspectiveCameraHasNegativeDepth) {
    Screen::SetSize(320, 180);
    TestWorld w;
    auto* cam = w.scene().Create("Cam")->AddComponent<Camera>();
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
    // Depth is 0 here, so a plain perspective divide would give infinity or NaN.
    Vector3 p = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "a point in the camera plane gives no NaN";
}

}  // namespace
}  // namespace isles::testing
