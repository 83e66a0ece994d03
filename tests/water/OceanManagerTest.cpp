/*
 * Switches the water look of a list of land renderers off and back on through OceanManager, and
 * reads the result from the renderers' materials. UpdateWater with 0 must give each listed
 * renderer the Off values; with 1 it must give them the look the first renderer had at the start.
 * The lands and Off values are filled in before the one frame that runs ahead of the first
 * UpdateWater call.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Handlers.h"
#include "support/TestWorld.h"
#include "water/OceanManager.h"

namespace isles::testing {
namespace {

struct Look {
    Color water, border;
    float visibility;
};

Look LookOf(MeshRenderer& r) {
    Material& m = r.material();
    return {m.GetColor("_WaterColor"), m.GetColor("_BorderColor"), m.GetFloat("_TextureVisibility")};
}

TEST(OceanManager, SwitchesEveryLandRendererWithoutTouchingTheSharedMaterials) {
    TestWorld world;
    auto authored = Material::MakeTerrain();
    const Look original{authored->GetColor("_WaterColor"), authored->GetColor("_BorderColor"), authored->GetFloat("_TextureVisibility")};
    // A second material with its own look: the first renderer's values win.
    auto other = Material::MakeTerrain();
    other->SetColor("_WaterColor", Color::red());
    other->SetFloat("_TextureVisibility", 0.9f);
    std::vector<MeshRenderer*> lands;
    // Two renderers share one material and the third has its own, so both a shared and a differing
    // material go through the switch.
    for (auto material : {authored, authored, other})
        lands.push_back(world.scene().Create("Land")->AddComponent<MeshRenderer>(MeshFactory::Box(), material));
    auto* ocean = world.scene().Create("OceanManager")->AddComponent<OceanManager>();
    for (MeshRenderer* r : lands) ocean->TheLands.push_back(r);
    ocean->OffWaterColor = Color::clear();
    ocean->OffBorderColor = Color::black();
    ocean->OffTextureVisibility = 0;
    world.Frames(1);

    ocean->UpdateWater(0);
    EXPECT_FALSE(ocean->UseSimpleOceanStyle);
    for (MeshRenderer* r : lands) {
        const Look look = LookOf(*r);
        EXPECT_EQ(look.water, Color::clear());
        EXPECT_EQ(look.border, Color::black());
        EXPECT_EQ(look.visibility, 0);
    }
    // A button press reaches it by handler name with its argument.
    ASSERT_TRUE(world.scene().handlers().Invoke("UpdateWater", HandlerArg("1")));
    EXPECT_TRUE(ocean->UseSimpleOceanStyle);
    for (MeshRenderer* r : lands) {
        const Look look = LookOf(*r);
        EXPECT_EQ(look.water, original.water);
        EXPECT_EQ(look.border, original.border);
        EXPECT_EQ(look.visibility, original.visibility);
    }
    EXPECT_EQ(authored->GetColor("_WaterColor"), original.water);
    EXPECT_EQ(authored->GetFloat("_TextureVisibility"), original.visibility);
    // Switching back gives the third renderer the first one's colour, so red survives here only if
    // the switch did not write to this material.
    EXPECT_EQ(other->GetColor("_WaterColor"), Color::red());
}

TEST(OceanManager, NoLandsIsLoggedAndHarmless) {
    TestWorld world;
    auto* ocean = world.scene().Create("OceanManager")->AddComponent<OceanManager>();
    world.Frames(1);
    // With TheLands empty there is no first renderer to take a look from; the call must still
    // return and set the flag.
    ocean->UpdateWater(1);
    EXPECT_TRUE(ocean->UseSimpleOceanStyle);
}

}  // namespace
}  // namespace isles::testing
