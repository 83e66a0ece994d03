#pragma once
/// An engine with an offscreen GL renderer and helpers to build and inspect small scenes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "support/TestWorld.h"

namespace isles::testing {

/// RGB of one pixel of a top-first RGBA image.
struct Rgb {
    int r, g, b;
};

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(3);
        ScreenCapture::ClearPending();
    }
    void TearDown() override { RenderSettings::Reset(); }

    /// Adds an offscreen GL renderer; the test fails when no context can be made.
    RenderSystem* AddOffscreen(int w = 320, int h = 180) {
        auto rs = RenderSystem::CreateOffscreen(w, h);
        EXPECT_TRUE(rs) << "no offscreen OpenGL context";
        if (!rs) return nullptr;
        return world.engine().AddSystem(std::move(rs));
    }

    GameObject* AddCamera(Vector3 pos, Vector3 lookAt, const char* tag = "MainCamera") {
        GameObject* go = world.scene().Create("Camera");
        go->tag = tag;
        go->transform().SetPosition(pos);
        go->transform().LookAt(lookAt);
        go->AddComponent<Camera>();
        return go;
    }

    GameObject* AddSun(Vector3 euler = {50, 30, 0}) {
        GameObject* go = world.scene().Create("Sun");
        go->transform().SetEulerAngles(euler);
        go->AddComponent<Light>();
        return go;
    }

    GameObject* AddBox(Vector3 pos, Vector3 size, Color c) {
        GameObject* go = world.scene().Create("Box");
        go->transform().SetPosition(pos);
        go->AddComponent<MeshRenderer>(MeshFactory::Box(size), std::make_shared<Material>(c));
        return go;
    }

    /// Rolling terrain well above the sea, 200 m square around the origin.
    GameObject* AddTerrain() {
        Heightfield field(33, 33, {-100, -100}, {200, 200});
        for (int r = 0; r < 33; ++r)
            for (int c = 0; c < 33; ++c) field.Set(c, r, 4.f + 1.5f * std::sin(c * 0.5f) * std::cos(r * 0.4f));
        GameObject* go = world.scene().Create("Terrain");
        go->AddComponent<MeshRenderer>(MeshFactory::Terrain(field), Material::MakeTerrain());
        return go;
    }

    /// Renders one frame and reads it back.
    void RenderFrame() {
        world.Frames(1);
        auto* rs = world.engine().GetSystem<RenderSystem>();
        ASSERT_TRUE(rs && rs->ReadLastFrame(pixels, width, height));
    }
    Rgb At(int x, int yFromTop) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    /// Average colour of a block of pixels.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                Rgb c = At(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }

    TestWorld world;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace isles::testing
