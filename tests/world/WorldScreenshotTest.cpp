/*
 * Renders the game scene offscreen from chosen viewpoints and judges each frame by the share of
 * pixels that look like grass, sea, paving, sand or sky, with no stored pictures to compare
 * against. The fixture generates the layout from the same seed as the loaded scene, so the tests
 * can aim the camera by layout coordinates. Each shot moves the main camera, runs frames, reads
 * the pixels back and classifies them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "GameSceneLoad.h"
#include "support/TestWorld.h"
#include "world/gen/IslandShape.h"
#include "world/scenes/WorldScenes.h"

namespace isles {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// Shares of a frame's pixels by what they look like.
struct Content {
    // Shares from 0 to 1. Green, sea, sand and grey exclude each other, but sky is counted apart,
    // so the sum can pass 1.
    float green = 0, sea = 0, grey = 0, sand = 0, sky = 0;
    size_t colours = 0;
};

// Takes four bytes per pixel and ignores the fourth. An empty buffer makes the shares NaN, which
// fails every threshold in the tests.
Content Classify(const std::vector<uint8_t>& rgba) {
    Content c;
    std::set<int> colours;
    size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        int r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2];
        // Keeps 16 levels per channel so slight shading doesn't count as a new colour: (200, 100,
        // 50) becomes 12, 6, 3 and is packed as 3171.
        colours.insert((r / 16) << 8 | (g / 16) << 4 | (b / 16));
        // The first match wins, so the order matters. Sea counts only in the first three quarters
        // of the buffer, rows 0 to 269 of 360, yet is divided by all pixels, so its share can't
        // exceed 0.75.
        if (g > r + 15 && g > b + 5) c.green += 1;
        else if (b > r + 40 && b > g - 10 && g > 60 && i < n * 3 / 4 && r < 120 && g < 200) c.sea += 1;
        else if (r > 200 && g > 170 && b < 190 && r > b + 30) c.sand += 1;
        else if (std::abs(r - g) < 14 && std::abs(g - b) < 18 && r > 40 && r < 215) c.grey += 1;
        // Not part of the chain above: a pale (205, 205, 210) counts as both grey and sky.
        if (b > 200 && g > 170 && r > 130 && r < 230) c.sky += 1;
    }
    c.green /= n, c.sea /= n, c.grey /= n, c.sand /= n, c.sky /= n;
    c.colours = colours.size();
    return c;
}

class WorldShots : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video starts, so it must be set before the context is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        QualitySettings::SetQualityLevel(3);
        auto rs = RenderSystem::CreateOffscreen(kWidth, kHeight);
        ASSERT_TRUE(rs) << "no offscreen OpenGL context";
        // The engine takes ownership; the fixture keeps a plain pointer that is valid as long as
        // the world.
        renderer = world.engine().AddSystem(std::move(rs));
        world.engine().AddSystem(std::make_unique<NavigationSystem>());
        WorldOptions options;
        options.navCacheFolder = testing::WorldTestNavCache();
        layout = WorldGenerator::Generate(options.seed);
        RegisterWorldScenes(world.engine(), options);
        ASSERT_TRUE(world.engine().LoadSceneImmediate(1));
    }
    // These settings are static and outlive the world, so they are reset for the next test.
    void TearDown() override { RenderSettings::Reset(); }

    // Renders the view from `eye` towards `target`; saves it under $ISLES_WORLD_SHOTS when set.
    Content Shot(Vector3 eye, Vector3 target, const char* file) {
        Transform& cam = world.scene().FindWithTag("MainCamera")->transform();
        // Position comes first, because LookAt works out the rotation from where the camera
        // stands.
        cam.SetPosition(eye);
        cam.LookAt(target);
        world.Frames(2);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // EXPECT and not ASSERT, since GoogleTest's fatal checks only work in functions returning
        // void.
        EXPECT_TRUE(renderer->ReadLastFrame(rgba, w, h));
        if (const char* dir = std::getenv("ISLES_WORLD_SHOTS")) {
            std::string png;
            if (ScreenCapture::EncodePng(rgba, w, h, png)) std::ofstream(std::string(dir) + "/" + file, std::ios::binary) << png;
        }
        return Classify(rgba);
    }

    testing::TestWorld world;
    RenderSystem* renderer = nullptr;
    WorldLayout layout;
};

TEST_F(WorldShots, StartAreaShowsGroundRoadsAndVehicles) {
    Vector3 s = layout.playerStart.position;
    Content c = Shot(s + Vector3{-10, 26, 100}, s + Vector3{-30, 0, 45}, "world-start.png");
    EXPECT_GT(c.green, 0.05f);
    EXPECT_GT(c.grey, 0.10f);
    EXPECT_GT(c.colours, 60u);
    EXPECT_LT(c.sky, 0.6f);
}

TEST_F(WorldShots, TownFromAboveIsStreetsAndRoofs) {
    Vector2 t = layout.town.center();
    // Looks down at about 58 degrees (420 up, 260 back), which is why little sky is allowed.
    Content c = Shot({t.x, 420, t.y - 260}, {t.x, 0, t.y}, "world-town.png");
    EXPECT_GT(c.grey, 0.06f);
    EXPECT_GT(c.green, 0.3f);
    EXPECT_GT(c.colours, 60u);
    EXPECT_LT(c.sky, 0.2f);
}

TEST_F(WorldShots, HarbourAndAirfieldFaceTheSea) {
    Vector3 pier = layout.piers[1].start;
    Vector2 out = HeadingDir(layout.piers[1].yaw);
    // The eye stands 60 behind the pier's start and 70 to the side, looking 40 past it. For a pier
    // heading (0, 1) the offsets are (70, 45, -60) and (0, 0, 40).
    Content harbour = Shot(pier + Vector3{-out.x * 60 + 70, 45, -out.y * 60}, pier + Vector3{out.x * 40, 0, out.y * 40}, "world-harbour.png");
    EXPECT_GT(harbour.sea, 0.2f);
    EXPECT_GT(harbour.sand, 0.05f);
    Vector2 r = layout.runway.center();
    Content airfield = Shot({r.x - 520, 90, r.y - 160}, {r.x, layout.runwayHeight, r.y + 30}, "world-airfield.png");
    EXPECT_GT(airfield.grey, 0.04f);
    EXPECT_GT(airfield.green, 0.2f);
}

}  // namespace
}  // namespace isles
