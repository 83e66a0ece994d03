/*
 * Renders small scenes offscreen and judges them by the colour of chosen pixels or blocks rather
 * than by comparing whole reference images. A test adds the renderer first, then the scene and
 * camera. RenderFrame steps the world once and copies the result into the fixture's pixels, width
 * and height, which Mean and At read with row 0 at the top. Each RenderFrame overwrites that copy,
 * so values needed for a before-and-after comparison are taken before the next call. Render
 * textures, screenshots and the null backend are stepped with world.Frames and checked through
 * their own results.
 */
#include <stb_image.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/render/PostEffect.h"
#include "engine/platform/FileIO.h"

namespace isles::testing {
namespace {

class OffscreenRender : public RenderFixture {};

TEST_F(OffscreenRender, LitBoxOnTerrainWithFog) {
    ASSERT_TRUE(AddOffscreen());
    AddTerrain();
    AddSun();
    AddBox({0, 6.5f, 0}, {3, 3, 3}, Color::FromBytes(220, 40, 40));
    AddCamera({0, 10, -14}, {0, 5, 10});
    RenderSettings::fog = false;
    RenderFrame();
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 180);

    // The frame is also left as a PNG in the temp folder, where it can be opened when a colour
    // check fails.
    std::string png;
    ASSERT_TRUE(ScreenCapture::EncodePng(pixels, width, height, png));
    std::string path = (std::filesystem::temp_directory_path() / "isles-render-lit-box.png").string();
    ASSERT_TRUE(FileIO::WriteFileAtomically(path, png));

    // Sky at the top: bluish and bright.
    Rgb sky = Mean(0, 0, width, 10);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 150);
    // The box in the middle: clearly red.
    Rgb box = Mean(150, 95, 170, 110);
    EXPECT_GT(box.r, box.g + 60) << box.r << "," << box.g << "," << box.b;
    // Terrain below: grass green dominates.
    Rgb ground = Mean(0, 160, 80, 180);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // Dense fog turns the far terrain toward the fog colour.
    Rgb farClear = Mean(0, 95, 40, 100);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color::FromBytes(250, 250, 250);
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 60;
    RenderFrame();
    Rgb farFog = Mean(0, 95, 40, 100);
    EXPECT_GT(farFog.r + farFog.g + farFog.b, farClear.r + farClear.g + farClear.b + 90);
    // The box's centre is about 14.4 m from the camera, so linear fog from 5 to 60 m covers it by
    // (14.4 - 5) / 55, about 17%. Red still leads, but by less, hence 30 here against 60 without
    // fog.
    Rgb nearFog = Mean(150, 95, 170, 110);
    EXPECT_GT(nearFog.r, nearFog.g + 30) << "the near box stays red";
}

// A picture made on the CPU as a material's main texture: drawn the right way round (first row
// at v = 0), and drawn again when it changes.
TEST_F(OffscreenRender, MaterialImageShowsItsQuadrantsAndFollowsItsChanges) {
    ASSERT_TRUE(AddOffscreen());
    auto picture = std::make_shared<OverlayTexture>();
    picture->width = picture->height = 4;
    // Without blending between texels the quadrants keep hard edges and pure colours.
    picture->linearFilter = false;
    // Rows 0-1: red | green; rows 2-3: blue | white.
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Halving each index picks the quadrant: x = 3, y = 0 gives entry 1, green, and x = 0,
            // y = 3 gives entry 2, blue.
            const uint8_t* c = colours[(y / 2) * 2 + x / 2];
            picture->rgba.insert(picture->rgba.end(), {c[0], c[1], c[2], 255});
        }
    picture->version = 1;
    auto material = std::make_shared<Material>(Color::white(), ShadingModel::Unlit);
    material->image = picture;
    GameObject* plane = world.scene().Create("Picture");
    plane->AddComponent<MeshRenderer>(MeshFactory::Plane({8, 8}), material);
    // Seen from above with +z up the screen: u runs left to right along +x, v bottom to top along +z.
    GameObject* cam = AddCamera({0, 12, -0.5f}, {0, 0, 0});
    RenderSettings::fog = false;
    RenderFrame();
    const Camera* camera = cam->GetComponent<Camera>();
    // Averages 5 by 5 pixels around a world point. Screen points count y from the bottom and Mean
    // counts rows from the top, so y is flipped: a point at y = 0 is row 179 of 180. It needs a
    // rendered frame first, since height is 0 until then. The parameter hides the fixture's own
    // world inside the lambda.
    auto colourAt = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        return Mean(x - 2, y - 2, x + 3, y + 3);
    };
    // On an 8 m plane around the origin, 2 m either way is the middle of a quadrant, well clear of
    // the borders.
    const Rgb bottomLeft = colourAt({-2, 0, -2}), bottomRight = colourAt({2, 0, -2});
    const Rgb topLeft = colourAt({-2, 0, 2}), topRight = colourAt({2, 0, 2});
    EXPECT_GT(bottomLeft.r, 200);
    EXPECT_LT(bottomLeft.g + bottomLeft.b, 60) << "row 0, column 0 is at u = 0, v = 0";
    EXPECT_GT(bottomRight.g, 200);
    EXPECT_LT(bottomRight.r + bottomRight.b, 60);
    EXPECT_GT(topLeft.b, 200);
    EXPECT_LT(topLeft.r + topLeft.g, 60);
    EXPECT_GT(topRight.r + topRight.g + topRight.b, 700);

    for (size_t i = 0; i < picture->rgba.size(); i += 4) {
        picture->rgba[i] = 255;
        picture->rgba[i + 1] = 220;
        picture->rgba[i + 2] = 0;
    }
    // The texture object and its size stay the same. The raised version marks the new bytes, so
    // the next frame must not reuse the picture it already has.
    ++picture->version;
    RenderFrame();
    const Rgb repainted = colourAt({-2, 0, -2});
    EXPECT_GT(repainted.r, 200);
    // This quadrant was pure red before, so strong green can only come from the new picture.
    EXPECT_GT(repainted.g, 180);
    EXPECT_LT(repainted.b, 40);
}

// The 3D image drawn at half size and scaled up: a full-size frame that shows the same scene, and
// a capture that keeps full detail.
TEST_F(OffscreenRender, RenderScaleDrawsTheSameSceneSmaller) {
    RenderSystem* rs = AddOffscreen();
    ASSERT_TRUE(rs);
    AddTerrain();
    AddSun();
    AddBox({0, 6.5f, 0}, {3, 3, 3}, Color::FromBytes(220, 40, 40));
    AddCamera({0, 10, -14}, {0, 5, 10});
    // Corners as Mean takes them: the right column and bottom row are not included.
    struct Block {
        int x0, y0, x1, y1;
    };
    const Block blocks[] = {{0, 0, 320, 10}, {150, 95, 170, 110}, {0, 160, 80, 180}};  // sky, box, ground
    // Set outright, so the reference frame doesn't depend on the default scale.
    rs->renderScale = 1;
    RenderFrame();
    std::vector<Rgb> full;
    for (const Block& b : blocks) full.push_back(Mean(b.x0, b.y0, b.x1, b.y1));
    rs->renderScale = 0.5f;
    RenderFrame();
    // The scene is drawn at 160 by 90, but the frame read back must still have the screen's size.
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 180);
    for (size_t i = 0; i < full.size(); ++i) {
        Rgb half = Mean(blocks[i].x0, blocks[i].y0, blocks[i].x1, blocks[i].y1);
        // Averages over whole blocks hide the softer edges of the scaled image, so a tolerance of
        // 12 out of 255 is enough.
        EXPECT_NEAR(half.r, full[i].r, 12) << "block " << i;
        EXPECT_NEAR(half.g, full[i].g, 12) << "block " << i;
        EXPECT_NEAR(half.b, full[i].b, 12) << "block " << i;
    }
}

}  // namespace
}  // namespace isles::testing

namespace isles::testing {
namespace {

class OffscreenRenderMore : public RenderFixture {};

TEST_F(OffscreenRenderMore, OrthographicRenderTextureShowsMarkerWhereItIs) {
    // The screen is only 64 by 64. The picture under test goes to a separate 100 by 100 render
    // texture.
    RenderSystem* rs = AddOffscreen(64, 64);
    ASSERT_TRUE(rs);
    // A map camera looking straight down over a flat dark plane with one yellow marker east of centre.
    GameObject* ground = world.scene().Create("Ground");
    ground->AddComponent<MeshRenderer>(MeshFactory::Plane({200, 200}), std::make_shared<Material>(Color::FromBytes(30, 30, 60), ShadingModel::Unlit));
    GameObject* marker = AddBox({50, 1, -25}, {10, 2, 10}, Color::FromBytes(255, 230, 0));
    // Unlit keeps the marker's colour exact, as the scene has no sun. AddBox makes a new material
    // for each box, so nothing else changes.
    marker->GetComponent<MeshRenderer>()->sharedMaterial->shading = ShadingModel::Unlit;
    marker->layer = 5;
    auto rt = std::make_shared<RenderTexture>(100, 100);
    GameObject* camGo = AddCamera({0, 100, 0}, {0, 0, 0}, "Untagged");
    // Replaces the rotation from AddCamera. Pitching by 90 degrees looks straight down with +z
    // toward the top of the image.
    camGo->transform().SetEulerAngles({90, 0, 0});
    auto* cam = camGo->GetComponent<Camera>();
    cam->orthographic = true;
    // Half the height of the view, so 200 m cover 100 pixels at 2 m each.
    cam->orthographicSize = 100;
    cam->targetTexture = rt;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();

    world.Frames(1);
    std::vector<uint8_t> img;
    ASSERT_TRUE(rs->ReadRenderTexture(*rt, img));
    ASSERT_EQ(img.size(), 100u * 100u * 4u);
    auto px = [&](int x, int yTop) { return &img[(static_cast<size_t>(yTop) * 100 + x) * 4]; };
    // World (50, -25) over a 200 m wide view: 75% across, and south (down the image) by 12.5%.
    const uint8_t* m = px(75, 62);
    EXPECT_GT(m[0], 200);
    EXPECT_GT(m[1], 180);
    EXPECT_LT(m[2], 80);
    // Bare ground west of centre, which shows that the yellow is confined to the marker.
    const uint8_t* g = px(25, 40);
    EXPECT_LT(g[0], 60);

    // The culling mask hides the marker's layer. A software rasteriser redraws render textures
    // every other frame, so the change shows within two.
    cam->cullingMask = ~(1u << 5);
    world.Frames(2);
    ASSERT_TRUE(rs->ReadRenderTexture(*rt, img));
    EXPECT_LT(px(75, 62)[0], 60);
}

TEST_F(OffscreenRenderMore, CaptureAtTwiceTheSizeWritesDoubleSizePng) {
    ASSERT_TRUE(AddOffscreen(160, 90));
    AddSun();
    AddBox({0, 0, 5}, {2, 2, 2}, Color::FromBytes(40, 200, 60));
    AddCamera({0, 0, 0}, {0, 0, 5});
    auto dir = std::filesystem::temp_directory_path() / "isles-render-capture";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    // Removes the picture of an earlier run, which could otherwise pass for this one.
    std::filesystem::remove(path);
    // Stays empty until the callback runs, which tells a capture that never finished from one that
    // failed. The callback writes to it by reference, so it must outlive the frame that takes the
    // picture.
    std::optional<CaptureResult> heard;
    ScreenCapture::CaptureScreenshot(path, 2, [&](const CaptureResult& r) { heard = r; });
    world.Frames(1);
    ASSERT_TRUE(heard);
    EXPECT_TRUE(heard->ok);
    EXPECT_EQ(ScreenCapture::pendingCount(), 0);
    auto bytes = FileIO::ReadFile(path);
    ASSERT_TRUE(bytes);
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which the pixel arithmetic below
    // relies on.
    unsigned char* img = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()), &w, &h, &n, 4);
    ASSERT_TRUE(img);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    const unsigned char* centre = img + (static_cast<size_t>(90) * 320 + 160) * 4;
    EXPECT_GT(centre[1], centre[0] + 40) << "the green box fills the centre of the capture";
    stbi_image_free(img);

    // The screen frame keeps its own size after a capture.
    RenderFrame();
    EXPECT_EQ(width, 160);

    // An unwritable path reports failure.
    std::optional<CaptureResult> failed;
    // The subfolder is never created, so the file can't be opened for writing. The callback must
    // still run, and lastResult must now report this failure instead of the earlier success.
    ScreenCapture::CaptureScreenshot((dir / "missing-folder" / "x.png").string(), 1, [&](const CaptureResult& r) { failed = r; });
    world.Frames(1);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->ok);
    EXPECT_FALSE(ScreenCapture::lastResult()->ok);
}

TEST_F(OffscreenRenderMore, PostEffectsChangeTheImage) {
    ASSERT_TRUE(AddOffscreen(160, 90));
    AddTerrain();
    AddSun();
    AddBox({0, 6.5f, 0}, {3, 3, 3}, Color::FromBytes(200, 200, 200));
    GameObject* cam = AddCamera({0, 10, -14}, {0, 5, 10});
    RenderFrame();
    Rgb corner = Mean(0, 80, 10, 90), centre = Mean(70, 40, 90, 50);

    // The vignette should darken the edges and leave the middle alone, so both blocks are compared
    // with the frame before it.
    auto* vignette = cam->AddComponent<PostEffect>(PostEffectKind::Vignette);
    RenderFrame();
    Rgb cornerV = Mean(0, 80, 10, 90), centreV = Mean(70, 40, 90, 50);
    EXPECT_LT(cornerV.g, corner.g - 15) << "corners darken";
    EXPECT_NEAR(centreV.g, centre.g, 4) << "the centre stays";

    // The vignette is switched off and a new plain frame taken, so that the differences counted
    // below come from the second effect alone.
    vignette->SetEnabled(false);
    RenderFrame();
    std::vector<uint8_t> plain = pixels;
    cam->AddComponent<PostEffect>(PostEffectKind::Stylized);
    RenderFrame();
    // Outlines: the box silhouette gets pixels far darker than in the plain image.
    int darkened = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        darkened += (plain[i] + plain[i + 1] + plain[i + 2]) - (pixels[i] + pixels[i + 1] + pixels[i + 2]) > 200;
    EXPECT_GT(darkened, 30);
    // A fifth of the 160 by 90 pixels, which is 2880. Between 30 and that many may lose over 200
    // of their 765 possible brightness.
    EXPECT_LT(darkened, static_cast<int>(pixels.size() / 4 / 5)) << "outlines, not a darkened image";
}

TEST_F(OffscreenRenderMore, OverlayQuadsBlendAndClip) {
    ASSERT_TRUE(AddOffscreen(100, 100));
    AddCamera({0, 0, 0}, {0, 0, 1});
    // Stands in for a user interface layer: one opaque red quad made of two triangles in a single
    // clipped batch.
    struct Quad : OverlaySource {
        void BuildOverlay(OverlayDrawList& l, int, int) override {
            // A red square from (10,10) to (60,60), clipped at x = 40; origin bottom-left.
            l.vertices = {{10, 10, 0, 0, 255, 0, 0, 255}, {60, 10, 1, 0, 255, 0, 0, 255}, {60, 60, 1, 1, 255, 0, 0, 255}, {10, 60, 0, 1, 255, 0, 0, 255}};
            l.indices = {0, 1, 2, 0, 2, 3};
            OverlayBatch b;
            b.indexCount = 6;
            b.clip = true;
            b.clipX = 0;
            b.clipY = 0;
            b.clipW = 40;
            b.clipH = 100;
            l.batches = {b};
        }
    } quad;
    // The registry is given the address of a local object, so it must be removed before the test
    // ends. A failed assertion inside RenderFrame only leaves that helper, so the removal below
    // still runs.
    OverlayRegistry::Add(&quad);
    RenderFrame();
    OverlayRegistry::Remove(&quad);
    // The overlay counts y from the bottom and At from the top, so y = 20 is row 79. The three
    // points lie inside the visible part, inside the quad but right of the clip edge at x = 40,
    // and above the quad.
    Rgb inside = At(20, 100 - 1 - 20), clipped = At(50, 100 - 1 - 20), above = At(20, 100 - 1 - 80);
    EXPECT_EQ(inside.r, 255);
    EXPECT_LT(inside.g, 10);
    EXPECT_LT(clipped.r, 250);
    EXPECT_LT(above.r, 250);
}

TEST_F(OffscreenRenderMore, NullBackendRunsTheSameSceneAndFailsCaptures) {
    // This backend needs no graphics context, so there are no pixels to compare. RenderFrame can't
    // be used either, because it asserts that a frame can be read back.
    auto* rs = world.engine().AddSystem(RenderSystem::CreateNull(640, 360));
    AddTerrain();
    AddSun();
    AddBox({0, 6.5f, 0}, {3, 3, 3}, Color::red());
    AddCamera({0, 10, -14}, {0, 5, 10});
    ScopedLogCapture log;
    std::optional<CaptureResult> heard;
    ScreenCapture::CaptureScreenshot("/tmp/isles-null-shot.png", 1, [&](const CaptureResult& r) { heard = r; });
    world.Frames(3);
    EXPECT_FALSE(rs->drawsPixels());
    EXPECT_EQ(Screen::width(), 640);
    // The terrain and the box are the two instances expected.
    EXPECT_GE(rs->stats().instances, 2) << "the scene walk still runs";
    ASSERT_TRUE(heard);
    // The callback must run even though no picture can be made, so a caller waiting for it is not
    // left hanging.
    EXPECT_FALSE(heard->ok);
    EXPECT_TRUE(log.Contains("Screenshot not taken"));
    std::vector<uint8_t> px;
    int w, h;
    EXPECT_FALSE(rs->ReadLastFrame(px, w, h));
}

}  // namespace
}  // namespace isles::testing
