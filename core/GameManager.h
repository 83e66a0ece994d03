#pragma once
/// The per-frame hub of a game in progress: drives the registered world objects, rebuilds the
/// HUD from state, holds the touch-control flags, and handles pause, screenshots and death.
#include <array>
#include <string>

#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/TheCam.h"
#include "core/Registry.h"
#include "core/Rotate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/Challenge.h"
#include "progression/Coin.h"
#include "progression/RewardedAdsPlacement.h"
#include "progression/VehicleShop.h"
#include "vehicles/PackCarController.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "worldmap/MapCam.h"

namespace isles {

class Optimisation;
class SafePositions;
class Model;
class GunManager;
class WeaponManager;

class GameManager : public Behaviour {
public:
    Ref<Optimisation> TheOpt;
    Ref<RewardedAdsPlacement> TheAd;
    // Registries; each object adds itself when it is created.
    Registry<VehicleManagerOld> TheVehScript;
    Registry<NPC> TheNpcScript;
    Registry<Coin> TheCoinScript;
    Registry<PackCarController> TheVehControler;
    Registry<Trailer> TheTrailerScript;
    Registry<Rotate> TheRot;
    Ref<AudioSource> ScreenshotSound;
    Ref<MapCam> MapCamera;
    /// Radial reload indicator with a child text.
    Ref<Image> ReloadIMG;
    Ref<Player> TheP;
    Ref<Text> AmmoText;
    /// The wanted level: 0 or 1.
    int WantedStars = 0;
    /// Player health; its child text shows the value.
    Ref<Slider> HealthSlider;
    /// The touch layout is in use.
    bool IsAndroid = false;
    bool EnterVehiclePressed = false;
    bool AndroidRun = false;
    Ref<GameObject> RunShowImg;
    bool AndroidShoot = false;
    int WhichWeapon = 0;
    Ref<Text> WeaponText;
    bool AndroidAim = false;
    Ref<Image> AimShowImg;
    float RespawnTime = 10;
    float RespawnTimestamp = 0;
    /// The death has been handled.
    bool passed = false;
    /// Bullets are deactivated for reuse instead of destroyed.
    bool UsePool = false;
    Ref<GameObject> MoveAnalogControl;
    Ref<GameObject> VehicleTouchControl;
    bool Right = false, Left = false, Accelerate = false, Decelerate = false;
    /// Ramped steering and throttle axes, -1..1.
    float TouchX = 0, TouchY = 0;
    float GasTransitionSpeed = 20;
    Ref<RectTransform> GasHolder;
    Ref<RectTransform> ChopperGasPos, CarGasPos;
    Ref<GameObject> GrappleUI, GrappleOn, GrappleOff;
    bool IsGrapple = false;
    /// The aeroplane reverse toggle.
    bool Reverse = false;
    Ref<GameObject> ReverseUI, ReverseBikeEffect;
    bool IsBikeWheelie = false;
    Ref<GameObject> WheeliePart, WheelieShow;
    bool HandBrake = false;
    Ref<GameObject> HandbrakePart, HandbrakeShow;
    Ref<GameObject> PlayerPart, VehiclePart, VehicleActionsPart;
    /// The full-screen map is open.
    bool IsMap = false;
    Ref<GameObject> FullMapHud, SmallMapHud;
    /// The map marker target; zero means none.
    Vector3 MapLocation{};
    Ref<Camera> TheMapCam;
    float MapScale = 1;
    Ref<Slider> MapScaleSlider;
    bool IsPaused = false;
    Ref<GameObject> PauseObj;
    /// Seconds left for an engine under water.
    Ref<Slider> EngineWaterSlider;
    Ref<GameObject> CamResetBtn;
    /// A toggle the camera rig consumes.
    bool ResetCam = false;
    Ref<TheCam> TheMainCam;
    bool InChallenge = false;
    Ref<Challenge> TheChallenge, PrevChallenge, TempChallenge;
    Ref<GameObject> ChallengePrompt;
    Ref<Text> CounterStartText, CounterStartGoText;
    float CounterTime = 0, DisplayCounterTime = 0, ChallengeTime = 0;
    Ref<Text> ChallengeTimeText;
    Ref<GameObject> ChallengeCompleteHolder;
    Ref<Text> RewardText, ChallengeFinishedTimeText;
    Ref<GameObject> CreativeChallengeRate;
    Ref<GameObject> PrevCar;
    std::array<Ref<Image>, 3> RuntimeStars, EndtimeStars;
    Ref<Text> ChallengeTimeTargetText;
    /// Engine power for aircraft; vehicle drive models write its value.
    Ref<Slider> PlaneEngineSlider;
    std::array<Ref<GameObject>, 2> Water, Lava;
    /// Vehicle health; its child text shows the value.
    Ref<Slider> VehicleHealthSlider;
    // Repair cooldown and boost.
    float FixTime = 30, FixTimestamp = 0;
    Ref<Image> FixImgFill;
    float TimeFill = 0;
    float ShowFixTimestamp = 0;
    Ref<Image> ShowFixImgFill;
    float ShowTimeFill = 0;
    Ref<AudioSource> RepairSound;
    Ref<Image> BoostFill;
    float BoostTimestamp = 0, BoostTimeFill = 0, BoostTime = 2;
    bool IsBoosting = false;
    float boostCooldownTimestamp = 0, CooldownFillTime = 0, CoolTime = 10;
    Ref<AudioSource> NitroSound;
    Ref<GameObject> EngineDeadWarning;
    Ref<AudioSource> CoinSound;
    bool CardHunt = false;
    Ref<GameObject> HuntVehicleCards;
    /// A trailer within coupling reach.
    Ref<GameObject> TrailerToBe;
    Ref<GameObject> TrailerUI, EngagePart, DiseEngagePart;
    bool TrailerOn = false;
    Ref<AudioSource> PaymentSound;
    Ref<GameObject> CarDirections, PlaneDirections;
    /// The next boost is free.
    bool CollectibleBoost = false;
    Ref<GameObject> FreeFixUi;
    bool IsCreative = false;
    Ref<GameObject> MouseLookCanvas;
    Ref<GameObject> LaggageBtn;
    Sprite ShopIcon, PimpIcon;
    Ref<Image> TheShopImg;
    /// The HUD canvas the photo routine hides (the canvas on this object when unset).
    Ref<Canvas> HudCanvas;
    /// The showroom (the VehicleShop on this object when unset).
    Ref<VehicleShop> TheShop;
    /// The creative-mode root object that ToggleCreative switches on.
    Ref<GameObject> CreativeMain;

    /// The manager on the object tagged "GameController", or null.
    static GameManager* Find() {
        if (!Engine::HasCurrent()) return nullptr;
        GameObject* go = Engine::Current().scene().FindWithTag("GameController");
        return go ? go->GetComponent<GameManager>() : nullptr;
    }

    // Game commands.
    void RestartGame();
    void ResetProgres();
    void QuitGme();
    void ToggleCreative();
    /// Releases what the vehicle the player sits in carries; nothing without one.
    void Drop();
    void PlayPaymentSound();
    void PlayCoinSound();
    void PlayRepairSound();
    /// WhichWeapon + 1, wrapping past the weapon manager's last slot.
    void ChangeWeapon();

    /// Turns the held steering and pedal buttons into TouchX / TouchY (per frame, not per second).
    void TouchControl();
    /// The photo routine: HUD and minimap hidden, a capture at twice the screen size.
    Routine TakePhoto();
    /// The path the next screenshot goes to: the counter's number, past files that exist.
    static std::string NextScreenshotPath(int& number);
    /// The vehicle the player sits in, or null.
    VehicleManagerOld* SeatedVehicle() const;

    // Challenges.
    /// The prompt button: starts the challenge whose entry the player is at.
    void EnterChallenge();
    /// The completion panel's close button: player and car back at the entry, the run forgotten.
    void CloseChallengeFinished();
    /// Shows the completion panel with a reward and a time.
    void ChallengeComplete(float RewardMoney, float TheT);
    /// Starts the 3-second countdown.
    void AddChallengeTime();
    /// The challenge step of the frame: countdown, clock, stars, target time and prompt.
    void ChallengeManager();

    void Awake() override;
    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    struct VehicleInfo {
        Ref<GameObject> object;
        Ref<VehicleManagerOld> manager;
        Ref<SafePositions> safe;
        bool plane2 = false, plane4 = false, aeroplane = false, heli = false;
        bool floater = false, bike = false, arcade = false, pack = false, customCar = false;
    };
    struct WeaponInfo {
        Ref<GameObject> model;
        Ref<Model> modelScript;
        Ref<GunManager> gun;
        Ref<WeaponManager> weapons;
        Ref<Text> reloadText;
    };
    void BindHandlers();
    void DriveObjects();
    void WalkCoins();
    void ScreenshotCheck();
    void Hud();
    void HudInVehicle(const VehicleInfo& v);
    void HudOnFoot();
    void ControlLayout(const VehicleInfo* v);
    void WantedLevelManager();
    void Respawn();
    void AmmoReadOut();
    const VehicleInfo* CurrentVehicle();
    WeaponManager* Weapons();
    void RefreshWeaponInfo();
    bool ShopOpen() const { return TheShop && TheShop->IsShop; }

    VehicleInfo vehicle_;
    WeaponInfo weapon_;
    Ref<Text> healthText_, vehicleHealthText_;
    int photosRunning_ = 0;
};

}  // namespace isles
