/*
 * Builds the demo landscape by sampling one height field, then reusing that field for the terrain
 * mesh, the sea material and the ground height under props and houses, so all of them agree on
 * where land is. The global render settings are reset first, then geometry, light and props are
 * added, and the camera comes last. Props come from a fixed random seed, so equal options give the
 * same layout. Changing the number or order of random draws moves the props that follow.
 */
#include "DemoScene.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace isles::bench {
namespace {

// Three waves with amplitudes 1, 0.5 and 0.25, so the result stays within ±1.75. It takes no
// random numbers, which keeps the terrain independent of the prop seed.
float Noise(float x, float z) {
    return std::sin(x * 0.021f) * std::cos(z * 0.017f) + 0.5f * std::sin(x * 0.047f + 1.3f) * std::sin(z * 0.052f + 0.7f) +
           0.25f * std::cos(x * 0.11f - z * 0.09f);
}

std::shared_ptr<Heightfield> Islands() {
    auto f = std::make_shared<Heightfield>(161, 161, Vector2{-400, -400}, Vector2{800, 800});
    // Each entry is centre x, centre z and radius, not a 3D point.
    const Vector3 islands[] = {{0, 0, 260}, {230, 150, 120}, {-240, 170, 110}, {-120, -250, 90}};
    for (int r = 0; r < f->rows(); ++r)
        for (int c = 0; c < f->columns(); ++c) {
            Vector2 p = f->SamplePosition(c, r);
            float h = -22;
            for (auto isl : islands) {
                float d = Vector2::Distance(p, {isl.x, isl.y}) / isl.z;
                // A dome that falls from 26 at the centre to 0 at the radius, with noise fading
                // out to the rim. Without noise, the centre ends at 22 and the rim at -4 after the
                // drop of 4 below.
                float bump = (1 - d * d) * 26 + Noise(p.x, p.y) * 9 * std::max(0.f, 1 - d);
                // Taking the maximum lets overlapping islands merge without adding their heights,
                // and keeps -22 as the sea floor.
                h = std::max(h, bump - 4);
            }
            float peak = Vector2::Distance(p, {40, 30});
            // The squared falloff reaches zero with no slope at 110, so the hill leaves no crease.
            // Halfway out, at 55, it adds 0.25 * 55 = 13.75.
            if (peak < 110) h += (1 - peak / 110) * (1 - peak / 110) * 55;
            f->Set(c, r, h);
        }
    return f;
}

std::shared_ptr<Mesh> Tree() {
    auto tree = std::make_shared<Mesh>();
    tree->Append(*MeshFactory::Cylinder(0.25f, 2.f, 6), Matrix4x4::TRS({0, 1, 0}, {}, Vector3::one()), Color::FromBytes(120, 84, 52));
    tree->Append(*MeshFactory::Cone(1.6f, 3.2f, 7), Matrix4x4::TRS({0, 1.6f, 0}, {}, Vector3::one()), Color::FromBytes(60, 140, 70));
    // Seven sides repeat about every 51 degrees, so a 25 degree turn sets the upper cone's edges
    // between those of the lower one.
    tree->Append(*MeshFactory::Cone(1.2f, 2.4f, 7), Matrix4x4::TRS({0, 3.2f, 0}, Quaternion::Euler(0, 25, 0), Vector3::one()),
                 Color::FromBytes(74, 158, 78));
    return tree;
}

}  // namespace

GameObject* BuildDemoScene(Scene& scene, const DemoOptions& options) {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 150;
    RenderSettings::fogEndDistance = 900;
    // Read after the reset, so distant land and sea fade into the same colour as the horizon.
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;

    auto field = Islands();
    scene.Create("Terrain")->AddComponent<MeshRenderer>(MeshFactory::Terrain(*field), Material::MakeTerrain());
    GameObject* sea = scene.Create("Sea");
    auto* seaRenderer = sea->AddComponent<MeshRenderer>(MeshFactory::Plane({6000, 6000}, 200, 200), Material::MakeSea(field));
    seaRenderer->castShadows = false;

    GameObject* sun = scene.Create("Sun");
    sun->transform().SetEulerAngles({42, -35, 0});
    sun->AddComponent<Light>()->intensity = 1.05f;

    // The props share these few meshes and materials, which is what lets them be drawn as
    // instances.
    auto tree = Tree();
    auto treeMat = std::make_shared<Material>(Color::white());
    auto rock = MeshFactory::Sphere(1.f, 6, 4);
    auto rockMat = std::make_shared<Material>(Color::FromBytes(140, 132, 124));
    auto coin = MeshFactory::Cylinder(0.5f, 0.12f, 10);
    auto coinMat = std::make_shared<Material>(Color::FromBytes(255, 200, 40));
    coinMat->emission = Color{0.25f, 0.18f, 0.02f, 1};
    Random::InitState(7);
    int placed = 0;
    // Rejected spots use up tries but not props. The limit of 50 tries per prop ends the loop even
    // if land is scarce, so fewer props than asked may be placed.
    for (int guard = 0; placed < options.props && guard < options.props * 50; ++guard) {
        float x = Random::Range(-380.f, 380.f), z = Random::Range(-380.f, 380.f);
        float h = field->Sample(x, z);
        // Skips water, low shore and slopes steeper than about 32 degrees (the arccosine of 0.85).
        if (h < 2.5f || field->Normal(x, z).y < 0.85f) continue;
        // Every ten placed props are seven trees, two rocks and a coin; 300 props give 210, 60 and
        // 30.
        int kind = placed % 10;
        GameObject* go = scene.Create("Prop");
        go->transform().SetPosition({x, h - 0.1f, z});
        go->transform().SetEulerAngles({0, Random::Range(0.f, 360.f), 0});
        if (kind < 7) {
            float s = Random::Range(0.8f, 1.5f);
            go->transform().SetLocalScale({s, s, s});
            go->AddComponent<MeshRenderer>(tree, treeMat);
        } else if (kind < 9) {
            float s = Random::Range(0.6f, 1.8f);
            go->transform().SetLocalScale({s * 1.3f, s * 0.8f, s});
            go->AddComponent<MeshRenderer>(rock, rockMat);
        } else {
            go->transform().SetPosition({x, h + 1.2f, z});
            go->transform().SetEulerAngles({90, Random::Range(0.f, 360.f), 0});
            go->AddComponent<MeshRenderer>(coin, coinMat);
        }
        ++placed;
    }

    if (options.houses) {
        auto walls = std::make_shared<Material>(Color::FromBytes(236, 228, 214));
        walls->pattern = TexturePattern::Windows;
        walls->patternColor = Color::FromBytes(90, 130, 170);
        walls->mainTextureScale = {1, 1};
        auto roofMat = std::make_shared<Material>(Color::FromBytes(200, 86, 64));
        // The profile is 6.8 wide and 8.4 long over a 6 by 8 house, so the eaves overhang by 0.4
        // and the ends by 0.2.
        auto roof = MeshFactory::Extrude({{-3.4f, 0}, {3.4f, 0}, {0, 2.2f}}, 8.4f);
        const Vector3 spots[] = {{-40, 0, -95}, {-26, 0, -100}, {-52, 0, -84}, {-33, 0, -78}, {-18, 0, -86}};
        int i = 0;
        for (Vector3 s : spots) {
            float h = field->Sample(s.x, s.z);
            // Heights run 5, 8, 11, 5, 8. The increment happens here, so the yaw below starts at
            // 15 degrees, not 0.
            float height = 5 + (i++ % 3) * 3.f;
            GameObject* house = scene.Create("House");
            house->transform().SetPosition({s.x, h + height / 2 - 0.5f, s.z});
            house->transform().SetEulerAngles({0, 15.f * i, 0});
            house->AddComponent<MeshRenderer>(MeshFactory::Box({6, height, 8}), walls)->material().mainTextureScale = {1.5f, height / 4};
            // The roof prism is extruded along y; turned so it runs along the house's z.
            GameObject* ridge = scene.Create("Roof", &house->transform());
            ridge->transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
            // Half the 8.4 extrusion, which centres the roof over the house.
            ridge->transform().SetLocalPosition({0, height / 2, 4.2f});
            ridge->AddComponent<MeshRenderer>(roof, roofMat);
        }
    }

    GameObject* cam = scene.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({-150, 60, -260});
    cam->transform().LookAt({10, 10, -20});
    auto* c = cam->AddComponent<Camera>();
    c->farClipPlane = 2500;
    c->fieldOfView = 55;
    return cam;
}

}  // namespace isles::bench
