/*
 * Acts as the frame's conductor: Update drives the player, vehicles, people, coins and schedulers
 * in a fixed order, then handles keys, pause, challenges and the HUD. On-screen buttons reach it
 * through handlers bound by name in Awake, most of which only set or flip a flag. Those flags,
 * such as IsPaused, IsMap, Right and Accelerate, are the state shared between the input side and
 * the per-frame steps.
 */
#include "core/GameManager.h"

#include "characters/WeaponManager.h"
#include "core/Optimisation.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Application.h"
#include "engine/scene/Fields.h"

namespace isles {

// Switches every water and lava variant off first, then exactly one of each on, so the state saved
// in the scene does not matter. References already set by the scene's builder are kept, and only
// empty ones are looked up.
void GameManager::Awake() {
    for (auto& w : Water)
        if (w) w->SetActive(false);
    for (auto& l : Lava)
        if (l) l->SetActive(false);

    // The engine reports desktop or handheld; there is no third device type here.
    IsAndroid = Application::isMobilePlatform();

    const std::string& version = Application::graphicsDeviceVersion();
    Debug::Log(version);
    // Compares the whole text, so only exactly "OpenGL ES 2.0" picks entry 0; a longer text that
    // merely begins that way picks entry 1. Both lists need two slots, though a slot may be empty.
    const int variant = version == "OpenGL ES 2.0" ? 0 : 1;
    if (variant == 0) Debug::Log("2");
    if (Water[variant]) Water[variant]->SetActive(true);
    if (Lava[variant]) Lava[variant]->SetActive(true);

    if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<Player>();
    if (!HudCanvas) HudCanvas = gameObject().GetComponent<Canvas>();
    if (!TheShop) TheShop = gameObject().GetComponent<VehicleShop>();
    BindHandlers();
}

// Tries again to find the player if Awake did not, then fetches the captions inside the sliders
// and the reload image. A caption whose parent widget is missing stays null.
void GameManager::Start() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<Player>();
    if (HealthSlider) healthText_ = HealthSlider->gameObject().GetComponentInChildren<Text>(true);
    if (VehicleHealthSlider) vehicleHealthText_ = VehicleHealthSlider->gameObject().GetComponentInChildren<Text>(true);
    if (ReloadIMG) weapon_.reloadText = ReloadIMG->gameObject().GetComponentInChildren<Text>(true);
}

// Connects button names to methods. The names are matched as text, spelling included, so each must
// stay equal to the one given to its button. Entries ending in Down and Up form a pair that holds
// a flag while the button is pressed; the toggles flip their flag once per press.
void GameManager::BindHandlers() {
    // Wraps each small function so that it fits the handler type: the argument sent by the button
    // is dropped and the manager itself is passed instead.
    auto bind = [this](const char* name, auto fn) { BindHandler(name, [this, fn](const HandlerArg&) { fn(*this); }); };
    bind("RestartGame", [](GameManager& m) { m.RestartGame(); });
    bind("ResetProgres", [](GameManager& m) { m.ResetProgres(); });
    bind("QuitGme", [](GameManager& m) { m.QuitGme(); });
    bind("ToggleCreative", [](GameManager& m) { m.ToggleCreative(); });
    bind("Drop", [](GameManager& m) { m.Drop(); });
    bind("FixCar", [](GameManager& m) { m.FixCar(); });
    bind("CloseFreeFixUI", [](GameManager& m) { m.CloseFreeFixUI(); });
    bind("RepairPickup", [](GameManager& m) { m.RepairPickup(); });
    bind("AddFixTime", [](GameManager& m) { m.AddFixTime(); });
    bind("BoostVehicle", [](GameManager& m) { m.BoostVehicle(); });
    bind("ResetUpside", [](GameManager& m) { m.ResetUpside(); });
    bind("EngageTrailer", [](GameManager& m) { m.EngageTrailer(); });
    bind("DisEngageTrailer", [](GameManager& m) { m.DisEngageTrailer(); });
    bind("ClearMarker", [](GameManager& m) { m.ClearMarker(); });
    bind("PlayPaymentSound", [](GameManager& m) { m.PlayPaymentSound(); });
    bind("PlayCoinSound", [](GameManager& m) { m.PlayCoinSound(); });
    bind("PlayRepairSound", [](GameManager& m) { m.PlayRepairSound(); });
    // Started as a routine and not called directly, because taking the photo is a coroutine, as it
    // is for the key in ScreenshotCheck.
    bind("TakeScreenshot", [](GameManager& m) { m.StartRoutine(m.TakePhoto()); });
    bind("RightDown", [](GameManager& m) { m.Right = true; });
    bind("RightUp", [](GameManager& m) { m.Right = false; });
    bind("LeftDown", [](GameManager& m) { m.Left = true; });
    bind("LeftUp", [](GameManager& m) { m.Left = false; });
    bind("AcceDown", [](GameManager& m) { m.Accelerate = true; });
    bind("AcceUp", [](GameManager& m) { m.Accelerate = false; });
    bind("DeccelerateDown", [](GameManager& m) { m.Decelerate = true; });
    bind("DeccelerateUp", [](GameManager& m) { m.Decelerate = false; });
    bind("EnterDown", [](GameManager& m) { m.EnterVehiclePressed = true; });
    bind("EnterUp", [](GameManager& m) { m.EnterVehiclePressed = false; });
    bind("ShootDown", [](GameManager& m) { m.AndroidShoot = true; });
    bind("ShootUp", [](GameManager& m) { m.AndroidShoot = false; });
    bind("ToggleRun", [](GameManager& m) { m.AndroidRun = !m.AndroidRun; });
    bind("ToggleAim", [](GameManager& m) { m.AndroidAim = !m.AndroidAim; });
    bind("GrappleToggle", [](GameManager& m) { m.IsGrapple = !m.IsGrapple; });
    bind("ToggleReverse", [](GameManager& m) { m.Reverse = !m.Reverse; });
    bind("WheelieToggle", [](GameManager& m) { m.IsBikeWheelie = !m.IsBikeWheelie; });
    bind("HandbrakeToggle", [](GameManager& m) { m.HandBrake = !m.HandBrake; });
    bind("CamReset", [](GameManager& m) { m.ResetCam = !m.ResetCam; });
    bind("PauseToggle", [](GameManager& m) { m.IsPaused = !m.IsPaused; });
    bind("ToggleMap", [](GameManager& m) { m.IsMap = !m.IsMap; });
    // Only ever closes the map, unlike ToggleMap, so pressing it with the map already closed
    // changes nothing.
    bind("EscapePress", [](GameManager& m) { m.IsMap = false; });
    bind("ChangeWeapon", [](GameManager& m) { m.ChangeWeapon(); });
    bind("EnterChallenge", [](GameManager& m) { m.EnterChallenge(); });
    bind("CloseChallengeFinished", [](GameManager& m) { m.CloseChallengeFinished(); });
}

// The order carries meaning: ScreenshotCheck may flip IsPaused, and the pause panel and time scale
// further down then follow within the same frame.
void GameManager::Update() {
    DriveObjects();
    ScreenshotCheck();
    ThrottleKeys();
    ChallengeManager();
    if (PauseObj) PauseObj->SetActive(IsPaused);
    if (CamResetBtn) {
        const bool inVehicle = TheP && TheP->InVehicle;
        // Shows the button only until the camera's timestamp is reached. With a timestamp of 12 it
        // is visible at time 10 and gone at 12.
        const bool recent = TheMainCam && TheMainCam->VehicleTimestamp > Time::time();
        CamResetBtn->SetActive(inVehicle && recent);
    }
    // Written every frame from IsPaused alone, so a time scale set elsewhere lasts only until the
    // next Update.
    Time::SetTimeScale(IsPaused ? 0.f : 1.f);
    Hud();
    WantedLevelManager();
    AmmoReadOut();
}

// Updates the player before the lists, so the objects that follow in this frame see the player's
// new state. The parts called through ManualUpdate have no fixed place in the frame except the one
// given here.
void GameManager::DriveObjects() {
    if (TheP && TheP->InVehicle && LaggageBtn)
        if (VehicleManagerOld* v = SeatedVehicle()) LaggageBtn->SetActive(!v->CollBody.empty());
    if (TheP) TheP->ManualUpdate();

    TheNpcScript.UpdateActive();
    TheVehScript.UpdateActive();
    TheRot.UpdateAll();
    TheTrailerScript.UpdateActive();
    TheVehControler.UpdateActive();
    WalkCoins();
    if (TheOpt) TheOpt->ManualUpdate();
    if (TheAd) TheAd->ManualUpdate();
}

// Coins leave the list one per frame: a destroyed entry is removed and the walk ends there.
void GameManager::WalkCoins() {
    auto& coins = TheCoinScript.entries();
    for (size_t i = 0; i < coins.size(); ++i) {
        // Copied on purpose of safety for the loop: a coin's own update may change the list, and a
        // reference into the vector could then dangle.
        auto entry = coins[i];
        if (!entry.ref) {
            // Leaving right after the erase avoids walking on with a shifted index. With five
            // entries and a dead one at index 2, coins 0 and 1 are updated, entry 2 is removed,
            // and the last two wait for the next frame.
            coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        Coin& coin = *entry.ref;
        bool update;
        if (coin.CoinHolder)
            update = coin.gameObject().activeSelf() && coin.CoinHolder->activeSelf();
        else
            update = true;
        if (update) coin.ManualUpdate();
    }
}

void GameManager::ScreenshotCheck() {
    if (Input::GetKeyDown(Key::F12) || Input::GetKeyDown(Key::AppBack)) StartRoutine(TakePhoto());
    // Escape closes the full map first (the HUD step does that), else opens or closes the pause panel.
    if (Input::GetKeyDown(Key::Escape) && !IsMap) IsPaused = !IsPaused;
}

// Turns held buttons into axis values that build up per call and drop straight to 0 on release.
// Steering gains 0.05 a call, so about 20 calls lead from 0 to full, and the throttle takes about
// 10 at 0.1. Right wins over Left, and Accelerate over Decelerate, when both are held.
void GameManager::TouchControl() {
    if (Right) {
        if (TouchX < 1) TouchX += 0.05f;
    } else if (Left) {
        if (TouchX > -1) TouchX -= 0.05f;
    } else {
        TouchX = 0;
    }
    if (Accelerate) {
        if (TouchY < 1) TouchY += 0.1f;
    } else if (Decelerate) {
        if (TouchY > -1) TouchY -= 0.1f;
    } else {
        TouchY = 0;
    }
}

// The shared check for vehicle actions. It gives null on foot, without a player, or when the
// vehicle has no VehicleManagerOld, so callers must test the result.
VehicleManagerOld* GameManager::SeatedVehicle() const {
    if (!TheP || !TheP->InVehicle || !TheP->TheVehicle) return nullptr;
    return TheP->TheVehicle->GetComponent<VehicleManagerOld>();
}

void GameManager::RestartGame() { SceneManager::LoadScene(SceneManager::activeSceneIndex()); }

void GameManager::ResetProgres() {
    // Clears every stored preference, including settings such as the object distance, and does so
    // before the reload so that the fresh scene starts without them.
    Prefs::DeleteAll();
    RestartGame();
}

void GameManager::QuitGme() { Application::Quit(); }

// Switching on also shows CreativeMain; switching off clears only the flag and leaves that object
// as it is.
void GameManager::ToggleCreative() {
    if (!IsCreative) {
        IsCreative = true;
        if (CreativeMain) CreativeMain->SetActive(true);
    } else {
        IsCreative = false;
    }
}

void GameManager::Drop() {
    if (VehicleManagerOld* vehicle = SeatedVehicle()) vehicle->DropLaggage();
}


void GameManager::PlayPaymentSound() {
    if (PaymentSound) PaymentSound->Play();
}
void GameManager::PlayCoinSound() {
    if (CoinSound) CoinSound->Play();
}
void GameManager::PlayRepairSound() {
    if (RepairSound) RepairSound->Play();
}

// Keeps the component found last and looks it up again only when there is none or when it belongs
// to a different object than the current player. Gives null without a player.
WeaponManager* GameManager::Weapons() {
    if (!TheP) return nullptr;
    if (!weapon_.weapons || &weapon_.weapons->gameObject() != &TheP->gameObject())
        weapon_.weapons = TheP->gameObject().GetComponent<WeaponManager>();
    return weapon_.weapons.get();
}

void GameManager::ChangeWeapon() {
    WeaponManager* w = Weapons();
    ++WhichWeapon;
    // Wraps to the first weapon after the last: with MaxWeapons 3, index 2 becomes 3, which is
    // above 2, and so turns into 0.
    if (w && WhichWeapon > w->MaxWeapons - 1) WhichWeapon = 0;
    if (w) w->WhichWeapon = WhichWeapon;
}

void GameManager::DeclareFields(FieldRegistry& f) {
    f.Field("WantedStars", WantedStars);
    f.Field("IsAndroid", IsAndroid);
    f.Field("WhichWeapon", WhichWeapon);
    f.Field("RespawnTime", RespawnTime);
    f.Field("passed", passed);
    f.Field("TouchX", TouchX);
    f.Field("TouchY", TouchY);
    f.Field("IsMap", IsMap);
    f.Field("IsPaused", IsPaused);
    f.Field("InChallenge", InChallenge);
    f.Field("IsCreative", IsCreative);
    f.Field("IsBoosting", IsBoosting);
    f.Field("TrailerOn", TrailerOn);
    f.Field("HandBrake", HandBrake);
    f.Field("Reverse", Reverse);
    f.Field("MapScale", MapScale);
    // The list sizes are computed when read, so they are current. The coin count can include
    // destroyed coins that WalkCoins has not yet removed, as it drops at most one per frame.
    f.ReadOnly("Vehicles", [this] { return FieldValue(static_cast<int>(TheVehScript.size())); });
    f.ReadOnly("Npcs", [this] { return FieldValue(static_cast<int>(TheNpcScript.size())); });
    f.ReadOnly("Coins", [this] { return FieldValue(static_cast<int>(TheCoinScript.size())); });
}

}  // namespace isles
