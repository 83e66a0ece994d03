/*
 * Runs GameManager in a small simulated scene and checks its frame loop, touch axes, HUD, respawn,
 * photos and start-up choices. Apart from the touch test, each test builds a CoreScene, wires
 * public fields, steps the world and reads the fields back. Recorders append their label to a log
 * when the manager drives them, which makes call order visible. A destroyed object goes at the end
 * of a frame, so its registry entry is dropped in the next one. The photo tests play the
 * renderer's part themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreFixture.h"
#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/render/ScreenCapture.h"
#include "progression/RewardedAdsPlacement.h"
#include "characters/WeaponManager.h"
#include "engine/scene/Application.h"
#include "engine/ui/UiBuilder.h"

namespace isles {
namespace {

using testing::CoreScene;
using testing::Recording;

// Leaves registration to the caller, though an active Coin also registers itself. The recorder
// keeps a bare pointer to the log, so the log must still exist in any frame that drives it.
template <typename T>
T* AddRecorder(CoreScene& s, const std::string& label, std::vector<std::string>& log, bool active = true) {
    GameObject* go = s.Object(label, {}, active);
    auto* r = go->AddComponent<Recording<T>>();
    r->log = &log;
    r->label = label;
    return r;
}

TEST(GameManagerFrame, DrivesRegistriesInOrderThenTheSchedulerAndTheAd) {
    CoreScene s;
    std::vector<std::string> log;
    // The player has to be built as a recorder for the two static_casts below to be valid.
    s.Build<Recording<Player>>();
    static_cast<Recording<Player>*>(s.player)->log = &log;
    static_cast<Recording<Player>*>(s.player)->label = "Player";
    GameManager& m = *s.manager;
    // Registered in reverse of the walk order: the frame order must not follow registration.
    m.TheCoinScript.Add(AddRecorder<Coin>(s, "Coin", log));
    m.TheVehControler.Add(AddRecorder<PackCarController>(s, "Pack", log));
    m.TheTrailerScript.Add(AddRecorder<Trailer>(s, "Trailer", log));
    m.TheVehScript.Add(AddRecorder<VehicleManagerOld>(s, "Vehicle", log));
    m.TheNpcScript.Add(AddRecorder<NPC>(s, "Npc", log));
    m.TheNpcScript.Add(AddRecorder<NPC>(s, "SleepingNpc", log, false));
    auto* opt = s.Object("Optimizer", {})->AddComponent<Optimisation>();
    m.TheOpt = opt;
    struct Ad : RewardedAdsPlacement {
        std::vector<std::string>* log;
        Optimisation* opt;
        // The text is chosen when the manager calls in. The scheduler leaves a positive timestamp
        // once it has run, so the entry shows which of the two came first.
        void ManualUpdate() override { log->push_back(opt->timestamp > 0 ? "Ad after scheduler" : "Ad before scheduler"); }
    };
    auto* ad = s.Object("Ad", {})->AddComponent<Ad>();
    ad->log = &log;
    ad->opt = opt;
    m.TheAd = ad;

    s.world.Frames(1);
    const std::vector<std::string> expected{"Player", "Npc", "Vehicle", "Trailer", "Pack", "Coin", "Ad after scheduler"};
    EXPECT_EQ(log, expected);
}

// B dies and D is inactive. The walk then runs A and C, drops B's entry and keeps D's, which moves
// from index 3 to index 2.
TEST(GameManagerFrame, DestroyedEntriesLeaveTheRegistriesWithOrderKept) {
    CoreScene s;
    std::vector<std::string> log;
    s.Build();
    GameManager& m = *s.manager;
    std::vector<NPC*> npcs;
    for (const char* name : {"A", "B", "C", "D"}) {
        npcs.push_back(AddRecorder<NPC>(s, name, log, std::string(name) != "D"));
        m.TheNpcScript.Add(npcs.back());
    }
    s.world.scene().Destroy(&npcs[1]->gameObject());
    s.world.Frames(1);  // destroyed at the end of this frame
    log.clear();
    s.world.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
    ASSERT_EQ(m.TheNpcScript.size(), 3u) << "the dead entry is dropped, the inactive one kept";
    EXPECT_EQ(m.TheNpcScript.entries()[2].ref.get(), npcs[3]);
}

// The list is Dead1, InHiddenGroup, LooseInactive, Dead2. The first judged frame meets Dead1,
// removes it and stops, so nothing is logged and 3 entries remain. The next skips the grouped
// coin, drives the loose one and removes Dead2, leaving 2.
TEST(GameManagerFrame, CoinsLeaveOnePerFrameAndFollowTheirGroup) {
    CoreScene s;
    std::vector<std::string> log;
    s.Build();
    GameManager& m = *s.manager;
    GameObject* hidden = s.Object("HiddenGroup", {}, false);
    Coin* dead1 = AddRecorder<Coin>(s, "Dead1", log);
    Coin* grouped = AddRecorder<Coin>(s, "InHiddenGroup", log);
    // A coin with a holder follows the holder's active state: this one is active itself and still
    // must not run.
    grouped->CoinHolder = hidden;
    // It has no holder, so it is driven although its own object is inactive.
    Coin* loose = AddRecorder<Coin>(s, "LooseInactive", log, false);
    Coin* dead2 = AddRecorder<Coin>(s, "Dead2", log);
    // Active coins register themselves when created; the walk order here is the list's order.
    m.TheCoinScript.entries().clear();
    for (Coin* c : {dead1, grouped, loose, dead2}) m.TheCoinScript.Add(c);
    s.world.scene().Destroy(&dead1->gameObject());
    s.world.scene().Destroy(&dead2->gameObject());
    s.world.Frames(1);
    log.clear();

    s.world.Frames(1);
    EXPECT_EQ(m.TheCoinScript.size(), 3u);
    EXPECT_TRUE(log.empty()) << "the walk ends at the removed entry";
    s.world.Frames(1);
    EXPECT_EQ(m.TheCoinScript.size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"LooseInactive"}));
}

// Each call moves X by 0.05 and Y by 0.1: 10 calls give X = 0.5, 5 calls give Y = 0.5. The
// 40-frame cases run far past the limit; repeated float addition lands on 1.0000001 and the axis
// stays there.
TEST(GameManagerTouch, ButtonsRampAxesPerFrameAndSnapBack) {
    struct Case {
        bool right, left, accel, decel;
        int frames;
        float x, y;
    };
    const Case cases[] = {
        {true, false, false, false, 10, 0.5f, 0},
        {true, false, false, false, 40, 1.0000001f, 0},
        {false, true, false, false, 40, -1.0000001f, 0},
        {true, true, false, false, 5, 0.25f, 0},  // right wins
        {false, false, true, false, 5, 0, 0.5f},
        {false, false, true, false, 40, 0, 1.0000001f},
        {false, false, true, true, 40, 0, 1.0000001f},  // accelerate wins
        {false, false, false, true, 40, 0, -1.0000001f},
    };
    for (const Case& c : cases) {
        // TouchControl is called directly, so no scene is needed. A new manager per case starts
        // both axes at 0.
        GameManager m;
        m.Right = c.right, m.Left = c.left, m.Accelerate = c.accel, m.Decelerate = c.decel;
        for (int i = 0; i < c.frames; ++i) m.TouchControl();
        EXPECT_NEAR(m.TouchX, c.x, 1e-5f);
        EXPECT_NEAR(m.TouchY, c.y, 1e-5f);
        // Exact equality matters here, because the tolerance above would also accept a value
        // clamped to 1.
        if (c.frames == 40) EXPECT_TRUE(m.TouchX == c.x && m.TouchY == c.y) << "stops exactly at the overshoot";
        m.Right = m.Left = m.Accelerate = m.Decelerate = false;
        m.TouchControl();
        EXPECT_EQ(m.TouchX, 0);
        EXPECT_EQ(m.TouchY, 0);
    }
}

TEST(GameManagerHud, BoostAndRepairFillsFollowTheirTimers) {
    // The argument is the frame step in seconds, so 10 frames make 1 s.
    CoreScene s(0.1f);
    s.Build();
    GameManager& m = *s.manager;
    UiBuilder ui(s.world.scene());
    Canvas* canvas = ui.CreateCanvas("Hud");
    m.BoostFill = ui.AddRect(&canvas->transform(), "Boost", {}, Color::white());
    m.FixImgFill = ui.AddRect(&canvas->transform(), "Fix", {}, Color::white());
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(m.BoostFill->fillAmount, 1) << "ready";
    EXPECT_FLOAT_EQ(m.FixImgFill->fillAmount, 0);

    // Both timestamps are end times. After 1 s a 2 s boost stands at 1 - 1/2 = 0.5, and a 30 s
    // repair has filled 1/30.
    m.BoostTimestamp = Time::time() + m.BoostTime;
    m.FixTimestamp = Time::time() + m.FixTime;
    s.world.Frames(10);  // 1 s
    EXPECT_TRUE(m.IsBoosting);
    EXPECT_NEAR(m.BoostFill->fillAmount, 0.5f, 0.01f);
    EXPECT_NEAR(m.FixImgFill->fillAmount, 1.f / 30, 0.005f);
    // 25 frames make 2.5 s: the 2 s boost ended 0.5 s ago, and the fill climbs again as 0.5 / 10 =
    // 0.05.
    s.world.Frames(15);  // boost over, 0.5 s into the 10 s cooldown
    EXPECT_FALSE(m.IsBoosting);
    EXPECT_NEAR(m.BoostFill->fillAmount, 0.05f, 0.011f);
    s.world.Seconds(11);
    EXPECT_FLOAT_EQ(m.BoostFill->fillAmount, 1);

    m.BoostTime = 0;
    m.FixTime = 0;
    // The end times lie 5 s ahead, so both timers count as running while their durations, the
    // divisors of the fills, are 0.
    m.BoostTimestamp = m.FixTimestamp = Time::time() + 5;
    s.world.Frames(2);
    EXPECT_EQ(m.BoostFill->fillAmount, 1) << "a zero boost time gives 1 - 0, never NaN";
    EXPECT_EQ(m.FixImgFill->fillAmount, 0);
}

TEST(GameManagerHud, VehicleHealthTextAndZeroMaxHealth) {
    CoreScene s;
    s.Build();
    GameManager& m = *s.manager;
    UiBuilder ui(s.world.scene());
    Canvas* canvas = ui.CreateCanvas("Hud");
    m.VehicleHealthSlider = ui.AddSlider(&canvas->transform(), "VehicleHealth", {}, 0, 1, 1, Color::white());
    ui.AddLabel(&m.VehicleHealthSlider->transform(), "Text", {}, "", 12);
    GameObject* car = s.Object("Car", {});
    auto* v = car->AddComponent<VehicleManagerOld>();
    v->MaxHealth = 100;
    // A fractional health tells the two outputs apart: the text shows 73, the slider keeps 73.4 /
    // 100 = 0.734.
    v->Health = 73.4f;
    s.player->TheVehicle = car;
    s.player->InVehicle = true;
    s.world.Frames(1);
    auto* text = m.VehicleHealthSlider->gameObject().GetComponentInChildren<Text>();
    EXPECT_EQ(text->text, "73/100 HP");
    EXPECT_NEAR(m.VehicleHealthSlider->value(), 0.734f, 1e-5f);
    v->MaxHealth = 0;
    s.world.Frames(1);
    EXPECT_EQ(m.VehicleHealthSlider->value(), 0);
}

// Ground: a 40 m hill around x = 100 and flat ground at 0 elsewhere.
void BuildGround(CoreScene& s) {
    s.world.engine().AddSystem(std::make_unique<PhysicsWorld>());
    // The top face is at -1 + 1 = 0 and reaches 200 m from the origin along x and z, so a death at
    // (300, 300) is beyond it. The hill's top is at 20 + 20 = 40.
    GameObject* flat = s.Object("Flat", {0, -1, 0});
    flat->AddComponent<BoxCollider>()->SetSize({400, 2, 400});
    GameObject* hill = s.Object("Hill", {100, 20, 0});
    hill->AddComponent<BoxCollider>()->SetSize({20, 40, 20});
}

// The respawn keeps x and z and takes y as the larger of 5 and ground height plus 1: max(5, 0 + 1)
// = 5 on the flat, max(5, 40 + 1) = 41 on the hill, and 5 where there is no ground.
TEST(GameManagerDeath, RespawnsOnTheGroundAtTheSameXZAfterTenSeconds) {
    struct Case {
        Vector3 diedAt;
        Vector3 respawn;
    };
    const Case cases[] = {
        {{10, 0.2f, 10}, {10, 5, 10}},     // flat ground: never lower than 5
        {{100, 40.5f, 2}, {100, 41, 2}},   // hilltop: one metre above the ground
        {{300, -40, 300}, {300, 5, 300}},  // fell into the sea beyond the ground: 5
    };
    for (const Case& c : cases) {
        CoreScene s(0.02f);
        BuildGround(s);
        s.Build<testing::DyingPlayer>();
        GameManager& m = *s.manager;
        s.player->gameObject().AddComponent<BoxCollider>();  // the player's own body is skipped
        s.player->transform().SetPosition(c.diedAt);
        m.WantedStars = 1;
        // The case at y = -40 keeps 50 health, so its death has to come from the fall; the other
        // two die of empty health.
        s.player->Health = c.diedAt.y < -30 ? 50 : 0;
        s.world.Frames(2);
        EXPECT_TRUE(m.passed);
        EXPECT_EQ(m.WantedStars, 0) << "cleared at death";
        // Two frames of 0.02 s plus 9.5 s make 9.54 s, still short of 10; the next second passes
        // the limit.
        s.world.Seconds(9.5f);
        EXPECT_NE(s.player->Health, 100);
        s.world.Seconds(1);
        EXPECT_EQ(s.player->Health, 100);
        EXPECT_FALSE(s.player->IsRagdoll);
        const Vector3 p = s.player->transform().position();
        EXPECT_NEAR(p.x, c.respawn.x, 1e-3f);
        EXPECT_NEAR(p.y, c.respawn.y, 1e-3f);
        EXPECT_NEAR(p.z, c.respawn.z, 1e-3f);
        s.world.Frames(2);
        EXPECT_FALSE(s.player->IsDead) << "standing on the ground, not inside it";
    }
}

// Gives each photo test its own data folder and an empty capture queue. Both are set through
// static calls and would otherwise carry over into the next test.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("isles-core-shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Shots left by an earlier run under the same name would shift the numbering, which skips
        // files that exist.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Paths::SetDataFolder(dir.string());
        ScreenCapture::ClearPending();
    }
    void TearDown() override {
        ScreenCapture::ClearPending();
        Paths::SetDataFolder("");
        std::filesystem::remove_all(dir);
    }
    // What the renderer does with a capture request.
    static void Render(bool ok) {
        // Taking the requests empties the queue. With ok false no file is written, but Finish
        // still reports the failure to whoever asked for the shot.
        for (auto& r : ScreenCapture::TakePending()) {
            if (ok) ok = FileIO::WriteFileAtomically(r.path, "png");
            ScreenCapture::Finish(r, {r.path, ok, 2560, 1440});
        }
    }
    std::filesystem::path dir;
};

TEST_F(ScreenshotTest, EscapeClosesTheMapThenTogglesPauseAndTheBackKeyTakesAShot) {
    CoreScene s;
    s.Build();
    GameManager& m = *s.manager;
    m.HudCanvas = s.manager->gameObject().AddComponent<Canvas>();
    // The released frame is needed between presses; without it a second Escape would look like a
    // key still held.
    auto press = [&](Key key) {
        s.world.input().SetKey(key, true);
        s.world.Frames(1);
        s.world.input().SetKey(key, false);
        s.world.Frames(1);
    };
    m.IsMap = true;
    press(Key::Escape);
    EXPECT_FALSE(m.IsMap);
    EXPECT_FALSE(m.IsPaused) << "closing the map does not pause as well";
    press(Key::Escape);
    EXPECT_TRUE(m.IsPaused);
    press(Key::Escape);
    EXPECT_FALSE(m.IsPaused);
    EXPECT_TRUE(ScreenCapture::TakePending().empty()) << "Escape takes no photo";

    press(Key::AppBack);
    auto pending = ScreenCapture::TakePending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].superSize, 2);
    EXPECT_FALSE(m.HudCanvas->enabled()) << "the HUD is hidden for the shot";
    s.world.Seconds(3.1f);
    EXPECT_TRUE(m.HudCanvas->enabled());
}

// Per photo, the toast is off at 1 s, on at 3.1 s if the file was saved, and off again at 5.2 s.
// The failed photo comes second, after the first toast has gone.
TEST_F(ScreenshotTest, ASavedPhotoShowsTheToastOnceTheHudReturnsAndAFailedOneDoesNot) {
    CoreScene s;
    s.Build();
    GameManager& m = *s.manager;
    m.HudCanvas = s.manager->gameObject().AddComponent<Canvas>();
    m.PhotoSavedToast = s.Object("PhotoSavedToast", {}, false);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        s.world.input().SetKey(Key::F12, true);
        s.world.Frames(1);
        s.world.input().SetKey(Key::F12, false);
        Render(ok);
        s.world.Seconds(1);
        EXPECT_FALSE(m.PhotoSavedToast->activeSelf()) << "not over the photo itself";
        s.world.Seconds(2.1f);
        EXPECT_EQ(m.PhotoSavedToast->activeSelf(), ok);
        s.world.Seconds(2.1f);
        EXPECT_FALSE(m.PhotoSavedToast->activeSelf());
    }
}

// A later photo does not extend the hiding. The second comes about 2 s after the first, and 1.1 s
// later the first one's 3 s are over, so the HUD returns.
TEST_F(ScreenshotTest, EachPhotoShowsTheHudAgainThreeSecondsAfterItsOwnCapture) {
    CoreScene s;
    s.Build();
    GameManager& m = *s.manager;
    m.HudCanvas = s.manager->gameObject().AddComponent<Canvas>();
    auto photo = [&] {
        s.world.input().SetKey(Key::F12, true);
        s.world.Frames(1);
        s.world.input().SetKey(Key::F12, false);
        s.world.Frames(1);
    };
    photo();
    s.world.Seconds(2);
    photo();
    EXPECT_FALSE(m.HudCanvas->enabled());
    s.world.Seconds(1.1f);
    EXPECT_TRUE(m.HudCanvas->enabled()) << "the first photo's three seconds are over";
}

// The counter starts at 0 but numbers 0 and 1 are taken on disk, so the shot becomes 2 and the
// counter 3. The failed shot then tries 3 and leaves the counter there, so that number can be used
// again.
TEST_F(ScreenshotTest, FilesAreNumberedFromTheCounterPastExistingOnes) {
    CoreScene s;
    s.Build();
    const std::string key(PrefsKeys::Screenshot);
    // After a progress reset the counter reads 0 while older shots are still on disk.
    ASSERT_TRUE(FileIO::WriteFileAtomically((dir / "Screenshot0.png").string(), "old"));
    ASSERT_TRUE(FileIO::WriteFileAtomically((dir / "Screenshot1.png").string(), "old"));
    s.world.input().SetKey(Key::F12, true);
    s.world.Frames(1);
    s.world.input().SetKey(Key::F12, false);
    ASSERT_EQ(ScreenCapture::pendingCount(), 1);
    Render(true);
    EXPECT_EQ(*FileIO::ReadFile((dir / "Screenshot0.png").string()), "old");
    EXPECT_TRUE(std::filesystem::exists(dir / "Screenshot2.png"));
    EXPECT_EQ(Prefs::GetInt(key), 3);

    ScopedLogCapture cap;
    s.world.Frames(1);
    s.world.input().SetKey(Key::F12, true);
    s.world.Frames(1);
    s.world.input().SetKey(Key::F12, false);
    ASSERT_EQ(ScreenCapture::pendingCount(), 1);
    Render(false);
    EXPECT_EQ(Prefs::GetInt(key), 3) << "a failed capture does not count";
    EXPECT_TRUE(cap.Contains("Screenshot3.png could not be written"));
}

TEST(GameManagerCommands, DropAndWeaponsActOnWhatThePlayerHas) {
    CoreScene s;
    s.Build();
    GameManager& m = *s.manager;
    GameObject* car = s.Object("Car", {});
    car->AddComponent<VehicleManagerOld>();
    s.player->TempVeh = car;
    EXPECT_EQ(m.SeatedVehicle(), nullptr) << "standing next to a car is not sitting in it";
    s.player->TheVehicle = car;
    s.player->InVehicle = true;
    EXPECT_EQ(m.SeatedVehicle(), car->GetComponent<VehicleManagerOld>());

    auto* weapons = s.player->gameObject().AddComponent<WeaponManager>();
    // The index steps by one and wraps at MaxWeapons: with 1 weapon it stays 0, with 3 it goes 0,
    // 1, 2, 0.
    weapons->MaxWeapons = 1;
    m.ChangeWeapon();
    EXPECT_EQ(weapons->WhichWeapon, 0);
    weapons->MaxWeapons = 3;
    m.ChangeWeapon();
    m.ChangeWeapon();
    EXPECT_EQ(weapons->WhichWeapon, 2);
    m.ChangeWeapon();
    EXPECT_EQ(weapons->WhichWeapon, 0);
}

TEST(GameManagerStart, GraphicsVersionPicksTheWaterAndLavaVariant) {
    const std::pair<const char*, int> cases[] = {{"OpenGL ES 2.0", 0}, {"OpenGL ES 3.0 [emulated]", 1}, {"Null", 1}};
    // The version is application-wide, so it is saved here and put back after the loop.
    const std::string saved = Application::graphicsDeviceVersion();
    for (const auto& [version, variant] : cases) {
        Application::SetGraphicsDeviceVersion(version);
        CoreScene s;
        Scene& scene = s.world.scene();
        GameManager* m;
        std::array<GameObject*, 4> surfaces;
        {
            // The manager picks the variant when this scope closes, since no frame runs before the
            // checks. The arrays are filled after AddComponent and must be complete by then.
            Scene::ConstructionScope scope(scene);
            GameObject* gc = scene.Create("GameController");
            gc->tag = "GameController";
            m = gc->AddComponent<GameManager>();
            for (int i = 0; i < 4; ++i) surfaces[i] = scene.Create("Surface" + std::to_string(i));
            m->Water = {surfaces[0], surfaces[1]};
            m->Lava = {surfaces[2], surfaces[3]};
        }
        // Surfaces 0 and 1 are water, 2 and 3 lava. Variant 1 means 1 and 3 on, 0 and 3 - 1 = 2
        // off.
        EXPECT_EQ(surfaces[variant]->activeSelf(), true) << version;
        EXPECT_EQ(surfaces[1 - variant]->activeSelf(), false) << version;
        EXPECT_EQ(surfaces[2 + variant]->activeSelf(), true) << version;
        EXPECT_EQ(surfaces[3 - variant]->activeSelf(), false) << version;
    }
    Application::SetGraphicsDeviceVersion(saved);
}

}  // namespace
}  // namespace isles
