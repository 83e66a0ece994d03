#pragma once
/// The per-frame hub of a game in progress: drives the registered world objects, rebuilds the
/// HUD from state, holds the touch-control flags, and handles pause, screenshots and death.
#include <array>
#include <string>

#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/TheCam.h"
#include "common/Registry.h"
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
#include "progression/GameManagerChallengeFace.h"
#include "common/Coin.h"
#include "progression/RewardedAdsPlacement.h"
#include "progression/VehicleShop.h"
#include "vehicles/PackCarController.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "worldmap/MapCam.h"

namespace isles {

class GrapplingHook;
class Optimisation;
class SafePositions;
class Model;
class GunManager;
class WeaponManager;

class GameManager : public GameManagerChallengeFace {
public:
    Ref<Optimisation> TheOpt;
    Ref<RewardedAdsPlacement> TheAd;
    Registry<Rotate> TheRot;
    Ref<AudioSource> ScreenshotSound;
    Ref<MapCam> MapCamera;
    /// Radial reload indicator with a child text.
    Ref<Image> ReloadIMG;
    Ref<Player> TheP;
    Ref<Text> AmmoText;
    /// Player health; its child text shows the value.
    Ref<Slider> HealthSlider;
    Ref<GameObject> RunShowImg;
    Ref<Text> WeaponText;
    Ref<Image> AimShowImg;
    float RespawnTime = 10;
    float RespawnTimestamp = 0;
    /// The death has been handled.
    bool passed = false;
    Ref<GameObject> VehicleTouchControl;
    float GasTransitionSpeed = 20;
    Ref<RectTransform> GasHolder;
    Ref<RectTransform> ChopperGasPos, CarGasPos;
    Ref<GameObject> GrappleUI, GrappleOn, GrappleOff;
    /// The grappling hook (on the object tagged "GrappleHook"; found when unset).
    Ref<GrapplingHook> TheHook;
    Ref<GameObject> ReverseUI, ReverseBikeEffect;
    Ref<GameObject> WheeliePart, WheelieShow;
    Ref<GameObject> HandbrakePart, HandbrakeShow;
    Ref<GameObject> PlayerPart, VehiclePart, VehicleActionsPart;
    /// The on-foot touch buttons (shoot, run, aim), shown in the touch layout only.
    Ref<GameObject> PlayerTouchButtons;
    /// "Photo saved", shown for a moment when the HUD returns after a photo.
    Ref<GameObject> PhotoSavedToast;
    /// A finger touched the screen this session: the touch controls show from then on.
    bool TouchSeen = false;
    Ref<GameObject> FullMapHud, SmallMapHud;
    Ref<Slider> MapScaleSlider;
    Ref<GameObject> PauseObj;
    /// Seconds left for an engine under water.
    Ref<Slider> EngineWaterSlider;
    Ref<GameObject> CamResetBtn;
    Ref<TheCam> TheMainCam;
    Ref<GameObject> ChallengePrompt;
    /// The prompt's course name and its three target times.
    Ref<Text> ChallengePromptTitle, ChallengePromptTimes;
    Ref<Text> CounterStartText, CounterStartGoText;
    Ref<Text> ChallengeTimeText;
    Ref<GameObject> ChallengeCompleteHolder;
    Ref<Text> RewardText, ChallengeFinishedTimeText;
    Ref<GameObject> CreativeChallengeRate;
    Ref<GameObject> PrevCar;
    std::array<Ref<Image>, 3> RuntimeStars, EndtimeStars;
    Ref<Text> ChallengeTimeTargetText;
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
    float boostCooldownTimestamp = 0, CooldownFillTime = 0, CoolTime = 10;
    Ref<AudioSource> NitroSound;
    Ref<GameObject> EngineDeadWarning;
    Ref<AudioSource> CoinSound;
    Ref<GameObject> TrailerUI, EngagePart, DiseEngagePart;
    Ref<AudioSource> PaymentSound;
    Ref<GameObject> FreeFixUi;
    Ref<GameObject> MouseLookCanvas;
    Ref<GameObject> LaggageBtn;
    Sprite ShopIcon, PimpIcon;
    Ref<Image> TheShopImg;
    /// The showroom (the VehicleShop on this object when unset).
    Ref<VehicleShop> TheShop;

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
    void PlayPaymentSound() override;
    void PlayCoinSound() override;
    void PlayRepairSound() override;
    void AddFixTime() override;
    void BoostVehicle() override;
    bool RunningChallengeCourse(float& minHeight, Vector3& startPos) const override;
    bool PendingChallengeEntry(Vector3& entry) const override;
    /// WhichWeapon + 1, wrapping past the weapon manager's last slot.
    void ChangeWeapon();

    // Vehicle actions.
    /// The repair button: a paid repair, or the free-repair panel when the coins are short.
    void FixCar();
    void CloseFreeFixUI() override;
    /// The pick-up button: the vehicle to its safe point's repair shop.
    void RepairPickup();
    /// Lifts and rights the current vehicle.
    void ResetUpside();
    /// Couples the trailer within reach.
    void EngageTrailer();
    void DisEngageTrailer();
    /// The full map's clear button: no marker and no card hunt.
    void ClearMarker();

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
    void CloseChallengeFinished() override;
    /// Shows the completion panel with a reward and a time.
    void ChallengeComplete(float RewardMoney, float TheT) override;
    /// Starts the 3-second countdown.
    void AddChallengeTime() override;
    /// The challenge step of the frame: countdown, clock, stars, target time and prompt.
    void ChallengeManager();
    /// Lets go of what the grappling hook tows (a challenge is driven free).
    void ReleaseTowedObject();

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
    /// Keys that move the engine slider on the desktop (R and Page Up raise it, F and Page Down lower it).
    void ThrottleKeys();
    /// Writes a challenge's course name and target times on the prompt.
    void DescribeChallenge(const Challenge& challenge);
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
    // Photos written since the HUD was last shown, for the "saved" toast.
    int photosSaved_ = 0;
};

}  // namespace isles
