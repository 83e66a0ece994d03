#pragma once
/// The main camera rig: an invisible pivot that follows the player (or the ragdoll's hips),
/// turned by mouse, right joystick or finger drags, whose child camera glides between named
/// spots. It applies the view settings from the preferences, tints the sun under water, and in
/// a vehicle hands the view to the follow cameras when the user leaves the view alone.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class FollowTargetCamera;
class GameManagerFace;
class Joystick;
class Light;
class Player;
class RayCast;

class TheCam : public Behaviour {
public:
    /// What the rig follows: the player's root, or the hips while ragdolled.
    Ref<Transform> Target;
    /// Look input this frame.
    float MouseX = 0, MouseY = 0;
    /// Degrees per second per unit of keyboard-mode look input.
    float RotateSpeed = 15;
    /// Pitch limits in degrees (MinX negative looks up past level).
    float MaxX = 60, MinX = -30;
    /// Clamped pitch.
    float Xrot = 0;
    /// Probes for a wall beside and behind the camera.
    Ref<RayCast> WallCheck, BackCheck;
    /// BackCheck hits.
    bool BackObstacle = false;
    /// Glide speed toward the current spot (m/s).
    float CamSpeed = 5;
    /// Default third-person spot.
    Ref<Transform> OrigiPos;
    /// The camera object (child of the rig).
    Ref<Transform> Cam;
    /// MainLooker hits (something between camera and player).
    bool MainLook = false;
    /// Probe from the camera toward the player.
    Ref<RayCast> MainLooker;
    Ref<Player> TheP;
    /// The player aims.
    bool IsAiming = false;
    /// Aiming spot (over the shoulder).
    Ref<Transform> PistolPos;
    /// Bullet start points while aiming and otherwise.
    Ref<Transform> MuzzleAim, Muzzle;
    /// The current bullet start point.
    Ref<Transform> TheMuzzle;
    /// Spot while a weapon is drawn but not aimed.
    Ref<Transform> WeaponIdle;
    Ref<Transform> CarPos;
    /// Helicopter spots by the vehicle's WhichCam.
    std::vector<Ref<Transform>> ChopperPos;
    Ref<Transform> BikePos;
    /// Boat and aeroplane spots by the vehicle's WhichCam.
    std::vector<Ref<Transform>> BoatPos;
    /// Until this game time the camera-reset button is offered in a vehicle.
    float VehicleTimestamp = 0;
    Ref<GameManagerFace> TheManager;
    /// Joystick look sensitivity, and the one while aiming.
    float MouseMultiplier = 1, AimMultiplier = 0.3f;
    /// The sun, tinted above and below the sea level.
    Ref<Light> MainLight;
    Color OverWater = Color::white(), UnderWater = Color::FromBytes(90, 150, 200);
    /// Spots while towing, by the trailer's trailerpos.
    std::vector<Ref<GameObject>> trailerPos;
    Ref<Joystick> TheRightJoystick;
    /// Degrees per pixel-per-second of finger drag.
    float Touchspeed = 0.1f;
    /// The user touched the view less than a second before this time.
    float TouchedTimestamp = 0;
    /// The follow cameras: cars and motorbikes and boats, aircraft, helicopters.
    Ref<Behaviour> VehicleCamera, AircraftCamera;
    Ref<FollowTargetCamera> HeliCamera;

    /// Pitch clamp: below 0 wraps by 360; above 180 it stays at or above from + 360, else at or below to.
    static float ClampAngle2(float angle, float from, float to);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    struct Kind {
        bool arcade = false, pack = false, custom = false, floater = false, bike = false, heli = false, plane = false;
        bool known() const { return arcade || pack || custom || floater || bike || heli || plane; }
    };
    void ViewSettings();
    void SeatedView(GameObject& vehicle);
    void AutomaticView(const Kind& kind);
    void InputPart();
    void MovePart();
    void FollowCamerasOff();
    void ObstacleDetection();
    void GlideTo(const Transform* spot);
    /// Pulls the camera in front of any wall between it and the point it orbits.
    void KeepOutOfWalls();
    bool TouchMode() const;
    Kind KindOf(GameObject& vehicle);

    Ref<GameObject> kindOf_;
    Kind kind_;
};

}  // namespace isles
