/*
 * Builds the game core with SetUpGameCore around a bare player and camera, then works the HUD
 * through its named handlers, as its buttons would. The steps depend on each other: the settings
 * and the map are opened while the game is paused, and the second PauseToggle ends that pause.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/GameCoreSetup.h"
#include "core/Settings.h"
#include "engine/core/Debug.h"

namespace isles {
namespace {

TEST(GameCoreSetup, TheHudIsWiredAndItsButtonsWork) {
    testing::ScopedPrefs prefs;
    testing::TestWorld w;
    GameCoreParts parts;
    {
        // Player, camera and game core are created in one scope, so the objects are wired together
        // before the first frame runs.
        Scene::ConstructionScope scope(w.scene());
        GameObject* p = w.scene().Create("Player");
        p->tag = "Player";
        p->AddComponent<Player>();
        auto* cam = w.scene().Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject().tag = "MainCamera";
        parts = SetUpGameCore(w.scene(), cam);
    }
    GameManager& m = *parts.manager;
    ScopedLogCapture cap;
    w.Frames(2);
    ASSERT_TRUE(m.TheP);
    EXPECT_TRUE(parts.settings->Tutorial->activeSelf()) << "first run shows the tutorial";
    EXPECT_TRUE(m.PlayerPart->activeSelf());
    EXPECT_FALSE(m.VehicleTouchControl->activeSelf());
    EXPECT_EQ(m.HealthSlider->gameObject().GetComponentInChildren<Text>()->text, "100 / 100");
    EXPECT_FLOAT_EQ(Camera::main()->farClipPlane, 5000);

    Scene& s = w.scene();
    s.handlers().Invoke("PauseToggle", {});
    w.Frames(1);
    EXPECT_TRUE(m.PauseObj->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    s.handlers().Invoke("OpenSettingsHud", {});
    EXPECT_TRUE(parts.settings->SettingsHud->activeSelf());
    s.handlers().Invoke("ToggleMap", {});
    // Frames still run at a time scale of 0, so the map must switch without game time passing.
    w.Frames(1);
    EXPECT_TRUE(m.FullMapHud->activeSelf());
    EXPECT_FALSE(m.SmallMapHud->activeSelf());
    s.handlers().Invoke("PauseToggle", {});
    w.Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(cap.Contains("Error")) ;
}

}  // namespace
}  // namespace isles
