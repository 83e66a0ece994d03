// A short run in a small scene: walk from the start through a coin, then jump onto a ledge;
// the height of a jump.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerFixture.h"
#include "common/PrefsKeys.h"
#include "engine/core/Input.h"
#include "common/Coin.h"

namespace isles::testing {
namespace {

GameObject* MakeCoin(PlayerScene& s, Vector3 at, int amount) {
    GameObject* coin = s.world.scene().Create("Coin");
    coin->tag = "Coin";
    coin->transform().SetPosition(at);
    auto* box = coin->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 1});
    box->SetTrigger(true);
    coin->AddComponent<Coin>()->CointAmount = amount;
    return coin;
}

TEST(PlayerRun, WalksToACoinAndJumpsOntoALedge) {
    PlayerScene s;
    MakeCoin(s, {0, 1, 6}, 25);
    GameObject* ledge = s.world.scene().Create("Ledge");
    ledge->transform().SetPosition({0, 0.3f, 14});
    ledge->AddComponent<BoxCollider>()->SetSize({6, 0.6f, 6});
    const std::string money(PrefsKeys::TotalMoney);
    Prefs::SetInt(money, 100);

    s.world.input().SetAxisOverride("Vertical", 1);
    for (int i = 0; i < 500 && s.root().position().z < 10.2f; ++i) s.world.Frames(1);
    EXPECT_GT(s.root().position().z, 10.2f) << "walked past the coin to the ledge";
    EXPECT_EQ(Prefs::GetInt(money), 125) << "the coin pays its amount once";

    s.world.input().SetButtonOverride("Jump", true);
    s.world.Frames(1);
    s.world.input().SetButtonOverride("Jump", false);
    s.world.Seconds(1.2f);
    EXPECT_GT(s.root().position().z, 11.5f);
    EXPECT_GT(s.root().position().y, CharacterSetup::kRootHeight + 0.5f) << "standing on the ledge";
    EXPECT_FALSE(s.player->IsRagdoll);
}

// The jump clears a waist-high wall: the feet rise 1.2 m (give or take a hand's width) at the
// top of the arc, standing and running alike, and the player lands on his feet.
TEST(PlayerJump, LiftsTheFeetAboutOnePointTwoMetres) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "standing");
        PlayerScene s;
        s.world.Seconds(1);
        ASSERT_TRUE(s.player->IsGrounded);
        const float rest = s.root().position().y;
        if (running) {
            s.world.input().SetAxisOverride("Vertical", 1);
            s.world.Seconds(1);
        }
        s.world.input().SetButtonOverride("Jump", true);
        s.world.Frames(1);
        s.world.input().SetButtonOverride("Jump", false);
        float top = rest;
        for (int i = 0; i < 150; ++i) {
            s.world.Frames(1);
            top = std::max(top, s.root().position().y);
        }
        EXPECT_NEAR(top - rest, 1.2f, 0.1f);
        EXPECT_NEAR(s.root().position().y, rest, 0.05f) << "back on the floor";
        EXPECT_FALSE(s.player->IsRagdoll);
    }
}

TEST(PlayerCoins, TwoContactsInOneStepPayOnce) {
    PlayerScene s;
    GameObject* coin = MakeCoin(s, {20, 1, 0}, 10);
    auto* trigger = coin->GetComponent<BoxCollider>();
    s.player->OnTriggerEnter(*trigger);
    s.player->OnTriggerEnter(*trigger);
    EXPECT_EQ(Prefs::GetInt(std::string(PrefsKeys::TotalMoney)), 10);
}

}  // namespace
}  // namespace isles::testing
