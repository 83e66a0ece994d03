// The character model: the get-up choice and the weapon layers.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "characters/WeaponManager.h"
#include "engine/core/Input.h"

namespace isles::testing {
namespace {

// Lying with the hips' forward direction up selects GetUpBack, and down selects GetUpFront;
// exactly one of the two is set.
TEST(ModelGetUp, TheHipsDirectionPicksTheGetUpAnimation) {
    struct Case {
        const char* lying;
        float pitch;  // of the hips: -90 turns their forward up
        bool back;
    };
    for (const Case c : {Case{"face up", -90, true}, Case{"face down", 90, false}}) {
        PlayerScene s;
        s.player->IsRagdoll = true;
        s.world.Frames(1);
        // The rotation is set after the ragdoll frame and evaluated at once by ManualUpdate, so no
        // physics step can turn the hips in between.
        s.model->Hips->SetRotation(Quaternion::Euler(c.pitch, 0, 0));
        s.model->ManualUpdate();
        EXPECT_EQ(s.anim().GetBool("GetUpBack"), c.back) << c.lying;
        EXPECT_EQ(s.anim().GetBool("GetUpFront"), !c.back) << c.lying;
    }
}

TEST(ModelWeapons, LayerWeightsFollowTheWeaponAndAiming) {
    struct Case {
        const char* what;
        int weapon;
        bool aiming;
        // Weight given to layer 1 just before the measured frame. It differs from the expected
        // result in the unarmed and pistol rows, proving that the frame writes it, and equals it
        // in the rifle rows, where layer 1 is left alone.
        float layer1Before;
        float layer1, layer2;
    };
    const Case cases[] = {
        {"unarmed", 0, false, 1, 0, 0},
        {"pistol held", 1, false, 1, 0, 0},
        {"pistol aimed", 1, true, 0, 1, 0},
        {"rifle after an aimed pistol keeps layer 1", 2, true, 1, 1, 1},
        {"rifle", 2, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        PlayerScene s;
        s.player->Weapons()->WhichWeapon = c.weapon;
        s.world.input().SetMouseButton(1, c.aiming);
        // Lets the weapon and aim input take effect before the starting weight is planted.
        s.world.Frames(2);
        s.anim().SetLayerWeight(1, c.layer1Before);
        s.world.Frames(1);
        EXPECT_FLOAT_EQ(s.anim().GetLayerWeight(1), c.layer1) << c.what;
        EXPECT_FLOAT_EQ(s.anim().GetLayerWeight(2), c.layer2) << c.what;
        EXPECT_EQ(s.cam->IsAiming, c.aiming && c.weapon != 0) << c.what;
    }
}

TEST(ModelWeapons, RagdollingDropsTheWeaponLayers) {
    PlayerScene s;
    s.player->Weapons()->WhichWeapon = 2;
    s.world.Frames(2);
    // Confirms that the layer was raised first, since a final 0 would otherwise prove nothing.
    ASSERT_FLOAT_EQ(s.anim().GetLayerWeight(2), 1);
    s.player->IsRagdoll = true;
    s.world.Frames(2);
    EXPECT_FLOAT_EQ(s.anim().GetLayerWeight(2), 0);
}

}  // namespace
}  // namespace isles::testing
