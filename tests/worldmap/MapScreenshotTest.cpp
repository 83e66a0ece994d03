// The map views of the real islands, drawn offscreen and checked by what lies where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/MapIcon.h"
#include "core/GameManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "progression/Challenge.h"
#include "support/TestWorld.h"
#include "world/scenes/MapIconShapes.h"
#include "world/scenes/WorldScenes.h"
#include "worldmap/MapCam.h"

namespace isles {
namespace {

constexpr int kWidth = 960, kHeight = 540;

// Pixels read back from the renderer, four bytes each, looked up by screen position.
struct Image {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Rows are stored top first; (x, y) is in screen pixels, origin bottom-left.
    Color At(int x, int y) const {
        // Positions outside the picture give the nearest edge pixel, so callers needn't check
        // bounds, but the image must not be empty. The flip turns y = 0 into row 539 of a 540-row
        // image.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(height - 1 - y, 0, height - 1);
        const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * width + x)];
        return Color::FromBytes(p[0], p[1], p[2]);
    }
    // Whether a colour close to `want` lies within `radius` pixels of (x, y).
    bool Near(int x, int y, Color want, int radius = 3) const {
        // Searches a square, not a circle: radius 3 covers 7 x 7 = 49 pixels, radius 0 just the
        // one.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                Color c = At(x + dx, y + dy);
                // The three channel differences are added up, and 0.2 equals 51 byte steps in all.
                // Against (230, 40, 40), a pixel of (210, 55, 50) is off by 45 and still matches.
                if (std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 0.2f) return true;
            }
        return false;
    }
    void Save(const char* file) const {
        // Saving is optional and never decides a test: without the variable, or if encoding fails,
        // nothing is written.
        const char* dir = std::getenv("ISLES_WORLD_SHOTS");
        std::string png;
        if (dir && ScreenCapture::EncodePng(rgba, width, height, png)) std::ofstream(std::string(dir) + "/" + file, std::ios::binary) << png;
    }
};

// Green must lead both other channels, which leaves out greys and sand. As Sea wants blue ahead of
// green, no colour passes both.
bool Land(Color c) { return c.g > c.b + 0.05f && c.g > c.r; }
bool Sea(Color c) { return c.b > c.r + 0.25f && c.b > c.g + 0.1f; }

class MapShots : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        QualitySettings::SetQualityLevel(3);
        auto rs = RenderSystem::CreateOffscreen(kWidth, kHeight);
        ASSERT_TRUE(rs) << "no offscreen OpenGL context";
        renderer = world.engine().AddSystem(std::move(rs));
        world.engine().AddSystem(std::make_unique<NavigationSystem>());
        WorldOptions options;
        // Its own folder under the system's temporary directory.
        options.navCacheFolder = (std::filesystem::temp_directory_path() / "isles-map-test-navmesh").string();
        // Uses the same seed as the scene, so layout positions can be compared with what is drawn.
        layout = WorldGenerator::Generate(options.seed);
        RegisterWorldScenes(world.engine(), options);
        ASSERT_TRUE(world.engine().LoadSceneImmediate(1));
        world.Frames(1);
        man = GameManager::Find();
        // Fatal, because the tests use both pointers without checking them again.
        ASSERT_TRUE(man && man->MapCamera);
        map = man->MapCamera.get();
        world.scene().handlers().Invoke("DisableTutorial", {});
        // Past the scheduler's first pass, which places the icons.
        world.Seconds(1.2f);
    }
    void TearDown() override { RenderSettings::Reset(); }

    testing::TestWorld world;
    RenderSystem* renderer = nullptr;
    WorldLayout layout;
    GameManager* man = nullptr;
    MapCam* map = nullptr;
};

TEST_F(MapShots, IconsAndTheMapAreSeenOnlyByTheMapCameras) {
    const uint32_t main = Camera::main()->cullingMask;
    int icons = 0;
    // Includes inactive icons, so one that is hidden at the moment is checked as well.
    for (MapIcon* icon : world.scene().FindObjectsOfType<MapIcon>(true)) {
        ASSERT_TRUE(icon->Arrow) << icon->gameObject().name;
        // Turns the layer number into its mask bit, for instance layer 9 into 512. The AND with a
        // camera's mask is zero exactly when that camera leaves the layer out.
        const uint32_t layer = 1u << icon->Arrow->layer;
        EXPECT_EQ(main & layer, 0u);
        EXPECT_NE(map->SmallMapCam->cullingMask & layer, 0u);
        EXPECT_NE(map->FullMapCam->cullingMask & layer, 0u);
        ++icons;
    }
    // Keeps the loop from passing by finding too few icons: each vehicle, course and repair shop
    // should account for one, and others may add to them.
    EXPECT_GE(icons, static_cast<int>(layout.vehicles.size() + layout.courses.size() + layout.repairShops.size()));
    EXPECT_EQ(main & (1u << world.scene().Find("MapPicture")->layer), 0u);
}

TEST_F(MapShots, TheMinimapShowsTheIslandAroundThePlayerWithItsArrowInTheMiddle) {
    Image mini;
    // This read fills only the bytes, so the size is set by hand; one width serves both sides
    // because the texture is taken to be square.
    mini.width = mini.height = map->SmallMapCam->targetTexture->width();
    ASSERT_TRUE(renderer->ReadRenderTexture(*map->SmallMapCam->targetTexture, mini.rgba));
    mini.Save("map-minimap-texture.png");
    const int c = mini.width / 2;
    EXPECT_TRUE(mini.Near(c, c, Color::FromBytes(230, 40, 40), 6)) << "the player's arrow in the middle";
    int land = 0, icon = 0;
    // Steps of 2 both ways sample a quarter of the pixels, hence the / 4 below; / 10 then asks for
    // a tenth of those. At 256 x 256 that is 16384 samples and more than 1638 of land.
    for (int y = 0; y < mini.height; y += 2)
        for (int x = 0; x < mini.width; x += 2) {
            land += Land(mini.At(x, y));
            // Radius 0 tests this pixel alone, so one marker isn't counted again by its
            // neighbours.
            icon += mini.Near(x, y, MapIconShapes::ColorOf(MapIconKind::Car), 0);
        }
    EXPECT_GT(land, mini.width * mini.height / 4 / 10) << "grass around the start";
    EXPECT_GT(icon, 0) << "a car near the start";
    std::vector<uint8_t> frame;
    // The whole screen is only saved for viewing; no pixel of it is checked here.
    Image screen;
    ASSERT_TRUE(renderer->ReadLastFrame(screen.rgba, screen.width, screen.height));
    screen.Save("map-minimap.png");
}

TEST_F(MapShots, TheFullMapShowsLandSeaAndIconsWhereTheyAre) {
    // Opens the map by setting the flag directly, then waits as long as SetUp does for the icons
    // to be placed.
    man->IsMap = true;
    world.Seconds(1.2f);
    Image full;
    ASSERT_TRUE(renderer->ReadLastFrame(full.rgba, full.width, full.height));
    full.Save("map-full.png");
    const Camera& cam = *map->FullMapCam;
    // Inside the lambda, `world` is the point passed in and hides the fixture's member.
    auto pixel = [&](Vector3 world) { return cam.WorldToScreenPoint(world); };

    int landSeen = 0;
    for (const IslandSite& island : layout.islands) {
        const Vector3 p = pixel({island.center.x, 0, island.center.y});
        // Centres outside the frame are skipped, because At would clamp them to an edge pixel that
        // says nothing about the island.
        if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
        landSeen += Land(full.At(static_cast<int>(p.x), static_cast<int>(p.y))) ? 1 : 0;
    }
    EXPECT_GE(landSeen, 2) << "island centres are land";
    int seaSeen = 0, seaTried = 0;
    // A grid of 16 columns and 9 rows, 144 points, starting 20 pixels in from the edges.
    for (int y = 20; y < kHeight; y += 60)
        for (int x = 20; x < kWidth; x += 60) {
            const Vector3 w = cam.ScreenToWorldPoint({static_cast<float>(x), static_cast<float>(y), 50});
            // Skips land and shallows: only ground at -30 or deeper has to look like open sea.
            if (layout.ground.Sample(w.x, w.z) > -30) continue;
            ++seaTried;
            seaSeen += Sea(full.At(x, y));
        }
    // At least six points must qualify, so that the share below rests on more than a stray sample.
    ASSERT_GT(seaTried, 5);
    // Integer arithmetic: with 100 points tried, at least 81 must be sea blue, which leaves room
    // for some covered by icons.
    EXPECT_GT(seaSeen, seaTried * 8 / 10) << "open sea is sea blue";
    int stars = 0;
    for (const Course& c : layout.courses) {
        // Looks within 4 pixels of a point 30 above the entry. Half the courses, rounded down, are
        // enough: 2 of 5.
        const Vector3 p = pixel(c.entry.position + Vector3{0, 30, 0});
        stars += full.Near(static_cast<int>(p.x), static_cast<int>(p.y), MapIconShapes::ColorOf(MapIconKind::Challenge), 4);
    }
    EXPECT_GE(stars, static_cast<int>(layout.courses.size()) / 2) << "challenge stars over their entries";
    const Vector3 me = pixel(man->TheP->transform().position());
    EXPECT_TRUE(full.Near(static_cast<int>(me.x), static_cast<int>(me.y), Color::FromBytes(230, 40, 40), 6)) << "the player's arrow";
}

}  // namespace
}  // namespace isles
