#pragma once
/// What the folders below the game core read and call on the frame hub: the registries world
/// objects add themselves to, the touch-control flags, the map, challenge and creative flags,
/// and the sounds and vehicle actions. GameManager is the one implementation; it sits on the
/// object tagged "GameController".
#include "common/Coin.h"
#include "common/NPCFace.h"
#include "common/Registry.h"
#include "common/VehicleManagerFace.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

namespace isles {

class GameManagerFace : public Behaviour {
public:
    // Registries; each object adds itself when it is created.
    Registry<VehicleManagerFace> TheVehScript;
    Registry<NPCFace> TheNpcScript;
    Registry<Coin> TheCoinScript;
    /// The vehicle-physics pack's car controllers.
    Registry<ManualUpdatable> TheVehControler;
    Registry<ManualUpdatable> TheTrailerScript;
    /// The wanted level: 0 or 1.
    int WantedStars = 0;
    /// The touch layout is in use.
    bool IsAndroid = false;
    bool EnterVehiclePressed = false;
    bool AndroidRun = false;
    bool AndroidShoot = false;
    int WhichWeapon = 0;
    bool AndroidAim = false;
    /// Bullets are deactivated for reuse instead of destroyed.
    bool UsePool = false;
    Ref<GameObject> MoveAnalogControl;
    bool Right = false, Left = false, Accelerate = false, Decelerate = false;
    /// Ramped steering and throttle axes, -1..1.
    float TouchX = 0, TouchY = 0;
    bool IsGrapple = false;
    /// The aeroplane reverse toggle.
    bool Reverse = false;
    bool IsBikeWheelie = false;
    bool HandBrake = false;
    /// The full-screen map is open.
    bool IsMap = false;
    /// The map marker target; zero means none.
    Vector3 MapLocation{};
    /// The full map's zoom factor, taken from its slider while the map is open.
    float MapScale = 1;
    /// The full-map camera.
    Ref<Camera> TheMapCam;
    bool IsPaused = false;
    /// A toggle the camera rig consumes.
    bool ResetCam = false;
    bool InChallenge = false;
    /// Engine power for aircraft; vehicle drive models write its value.
    Ref<Slider> PlaneEngineSlider;
    bool IsBoosting = false;
    bool CardHunt = false;
    /// The card-hunt target.
    Ref<GameObject> HuntVehicleCards;
    /// A trailer within coupling reach.
    Ref<GameObject> TrailerToBe;
    bool TrailerOn = false;
    Ref<GameObject> CarDirections, PlaneDirections;
    /// The next boost is free.
    bool CollectibleBoost = false;
    bool IsCreative = false;
    /// The HUD canvas the photo routine hides (the canvas on this object when unset).
    Ref<Canvas> HudCanvas;
    /// The creative-mode root object that ToggleCreative switches on.
    Ref<GameObject> CreativeMain;

    /// The repair button: a paid full repair with its cooldown.
    virtual void AddFixTime() = 0;
    /// The boost button or a boost pickup: a timed push with its cooldown.
    virtual void BoostVehicle() = 0;
    virtual void PlayPaymentSound() = 0;
    virtual void PlayCoinSound() = 0;
    virtual void PlayRepairSound() = 0;
    /// Hides the panel that offers a free repair for a video.
    virtual void CloseFreeFixUI() = 0;
    /// The course floor (`MinHeight`) and start line (`StartPos`) of the challenge being run, for
    /// the safe positions of the player's vehicle; false while no challenge runs.
    virtual bool RunningChallengeCourse(float& minHeight, Vector3& startPos) const;
    /// The entry point of the challenge whose completion is pending; false when none is.
    virtual bool PendingChallengeEntry(Vector3& entry) const;

    /// The hub on the object tagged "GameController" of the current scene, or null.
    static GameManagerFace* Find();
};

}  // namespace isles
