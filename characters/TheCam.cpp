/*
 * Splits each frame in two. Update applies the preferences, reads the look input, turns the rig
 * and chooses Target; LateUpdate moves the rig onto Target, glides the child camera toward the
 * spot for the current state and finally pulls it out of walls. On foot the rig turns before the
 * input is read, so it uses the MouseX and MouseY of the frame before. In a vehicle,
 * VehicleTimestamp and TouchedTimestamp decide whether the user turns the rig or a follow camera
 * takes over.
 */
#include "characters/TheCam.h"

#include "characters/FollowTargetCamera.h"
#include "characters/Model.h"
#include "characters/Player.h"
#include "common/RayCast.h"
#include "characters/WeaponManager.h"
#include "common/GameManagerFace.h"
#include "common/PrefsKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "helicopter/HelicopterController.h"
#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "aeroplane/AeroplaneUserControl4Axis.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/BikeController.h"
#include "vehicles/CustomCar.h"
#include "vehicles/PackCarController.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"

namespace isles {
namespace {

// Counted from the last manual look: a view last turned at 30 s goes back to the follow camera
// after 40 s.
constexpr float kManualViewSeconds = 10;
constexpr float kTouchHoldSeconds = 1;
// Share of the remaining colour difference closed per second: a 0.02 s frame closes a tenth of it.
constexpr float kTintRate = 5;
/// Room kept between the camera and a wall: more than the near plane's half diagonal (m).
constexpr float kWallMargin = 0.3f;
/// The camera never comes nearer the orbit point than this (m).
constexpr float kClosestView = 0.2f;
/// World geometry and parked vehicles: what a camera must not enter.
constexpr uint32_t kWallLayers = (1u << 0) | (1u << 3);

// The two overloads let At serve lists of transforms and lists of objects alike.
Transform* SpotOf(const Ref<Transform>& t) { return t.get(); }
Transform* SpotOf(const Ref<GameObject>& g) { return g ? &g->transform() : nullptr; }

template <typename T>
Transform* At(const std::vector<Ref<T>>& spots, int index) {
    // A bad index gives null, which GlideTo takes as "stay where you are".
    if (index < 0 || index >= static_cast<int>(spots.size())) return nullptr;
    return SpotOf(spots[index]);
}

void SetOn(Behaviour* b, bool on) {
    if (b) b->SetEnabled(on);
}

}  // namespace

// Expects from at or below zero and to between 0 and 180. With -30 and 60: 350 stays, 300 becomes
// 330, 80 becomes 60, and -10 becomes 350.
float TheCam::ClampAngle2(float angle, float from, float to) {
    if (angle < 0) angle += 360;
    if (angle > 180) return std::max(angle, from + 360);
    return std::min(angle, to);
}

void TheCam::Awake() {
    TheManager = GameManagerFace::Find();
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<Player>();
    TheMuzzle = Muzzle;
}

bool TheCam::TouchMode() const { return TheManager && TheManager->IsAndroid; }

// Looks the components up only when the vehicle changes, so a controller added to or removed from
// the same vehicle later goes unnoticed until another one has been asked about.
TheCam::Kind TheCam::KindOf(GameObject& vehicle) {
    if (kindOf_.get() == &vehicle) return kind_;
    kindOf_ = &vehicle;
    kind_ = Kind{};
    kind_.arcade = vehicle.GetComponent<ArcadeCarController>();
    kind_.pack = vehicle.GetComponent<PackCarController>();
    kind_.custom = vehicle.GetComponent<CustomCar>();
    kind_.floater = vehicle.GetComponent<Floater>();
    kind_.bike = vehicle.GetComponent<BikeController>();
    kind_.heli = vehicle.GetComponent<HelicopterController>();
    kind_.plane = vehicle.GetComponent<AeroplaneUserControl2Axis>() || vehicle.GetComponent<AeroplaneUserControl4Axis>();
    return kind_;
}

void TheCam::Update() {
    if (!TheManager) TheManager = GameManagerFace::Find();
    ViewSettings();
    Player* p = TheP.get();
    if (!p) return;
    // InVehicle can still be true for a moment after TheVehicle is cleared; the null vehicle then
    // leads to the on-foot branch.
    if (GameObject* vehicle = p->InVehicle ? p->TheVehicle.get() : nullptr) {
        SeatedView(*vehicle);
    } else {
        MovePart();
        InputPart();
        FollowCamerasOff();
    }
    Model* model = p->TheModelN.get();
    if (p->IsRagdoll && model && model->Hips) Target = model->Hips;
    else Target = &p->transform();
}

void TheCam::ViewSettings() {
    AudioListener::volume = Prefs::GetFloat(std::string(PrefsKeys::SoundVolume));
    RenderSettings::fog = Prefs::GetInt(std::string(PrefsKeys::Fog)) != 0;
    if (MainLight && Cam) {
        // Sea level is y = 0, and the camera's height decides the tint, not the player's.
        const Color goal = Cam->position().y < 0 ? UnderWater : OverWater;
        MainLight->color = Color::Lerp(MainLight->color, goal, Time::deltaTime() * kTintRate);
    }
    if (Camera* camera = gameObject().GetComponentInChildren<Camera>(true)) {
        camera->farClipPlane = Prefs::GetFloat(std::string(PrefsKeys::ViewDistance));
        camera->SetEnabled(!(TheManager && TheManager->IsMap));
    }
}

// Any look input or recent drag gives the manual view and restarts the wait; without either, the
// follow camera comes on once the wait is over or ResetCam is set.
void TheCam::SeatedView(GameObject& vehicle) {
    const float now = Time::time();
    GameManagerFace* gm = TheManager.get();
    UiSystem* ui = UiSystem::Find();
    const std::vector<Touch>& touches = Input::state().touches();
    for (int i = 0; i < static_cast<int>(touches.size()); ++i) {
        const Touch& t = touches[i];
        const int onControls = ui ? ui->RaycastCount(t.position) : 0;
        // Only a touch on no control counts, and only on the right half of the screen.
        if (onControls != i || t.position.x <= static_cast<float>(Screen::width() / 2)) continue;
        const bool reset = gm && gm->ResetCam;
        // A drag that passes the checks above holds the manual view for a second; a pending reset
        // cancels the hold so that the follow camera can return.
        if (t.phase == TouchPhase::Moved && !reset) TouchedTimestamp = now + kTouchHoldSeconds;
        else if (reset) TouchedTimestamp = 0;
    }
    const Kind kind = KindOf(vehicle);
    if (MouseX == 0 && MouseY == 0 && TouchedTimestamp < now) {
        // Read even when idle: otherwise MouseX and MouseY would stay zero and the mouse or
        // joystick could never take the view back.
        InputPart();
        if (VehicleTimestamp < now || (gm && gm->ResetCam)) {
            if (gm) gm->ResetCam = false;
            AutomaticView(kind);
        }
        return;
    }
    FollowCamerasOff();
    if (kind.known()) {
        MovePart();
        // A second pass doubles the mouse turning speed in a vehicle; finger drags are applied
        // once.
        if (!TouchMode()) MovePart();
    }
    VehicleTimestamp = now + kManualViewSeconds;
    InputPart();
}

// The tests are not exclusive and their order matters, since later ones override earlier ones: a
// helicopter with a floater has its camera switched on and then off again. Pack and custom
// vehicles that float get the vehicle camera from the floater branch.
void TheCam::AutomaticView(const Kind& kind) {
    Player* p = TheP.get();
    auto vehicleCamOn = [&] {
        SetOn(VehicleCamera.get(), true);
        // VehicleCamera is held as a plain Behaviour, so its target can be set only if it really
        // is a FollowTargetCamera.
        if (auto* follow = dynamic_cast<FollowTargetCamera*>(VehicleCamera.get()); follow && p) follow->Target = &p->transform();
    };
    if (kind.arcade || (kind.pack && !kind.floater) || (kind.custom && !kind.floater) || kind.bike) vehicleCamOn();
    if (kind.plane) {
        SetOn(AircraftCamera.get(), true);
        SetOn(VehicleCamera.get(), false);
        SetOn(HeliCamera.get(), false);
    }
    if (kind.heli) {
        SetOn(HeliCamera.get(), true);
        if (HeliCamera && p) HeliCamera->Target = &p->transform();
    }
    if (kind.floater) {
        vehicleCamOn();
        SetOn(HeliCamera.get(), false);
    }
}

void TheCam::FollowCamerasOff() {
    SetOn(VehicleCamera.get(), false);
    SetOn(AircraftCamera.get(), false);
    SetOn(HeliCamera.get(), false);
}

void TheCam::InputPart() {
    if (TouchMode()) {
        // IsAiming is updated at the end of this method, so the sensitivity follows the aim one
        // frame late.
        const float k = IsAiming ? AimMultiplier : MouseMultiplier;
        MouseX = TheRightJoystick ? TheRightJoystick->horizontal() * k : 0.f;
        MouseY = TheRightJoystick ? TheRightJoystick->vertical() * k : 0.f;
    } else {
        MouseX = Input::GetAxis("Mouse X");
        MouseY = Input::GetAxis("Mouse Y");
    }
    const Player* p = TheP.get();
    const WeaponManager* w = p ? p->Weapons() : nullptr;
    const bool aimInput = TouchMode() ? (TheManager && TheManager->AndroidAim) : Input::GetMouseButton(1);
    // Needs a selected weapon (WhichWeapon not 0) and a player who is not ragdolled, whatever the
    // button says.
    IsAiming = aimInput && p && !p->IsRagdoll && !p->WasRagdolled && w && w->WhichWeapon != 0;
}

// Touch mode turns the rig by finger drags on the right half of the screen, not by MouseX and
// MouseY.
void TheCam::MovePart() {
    Transform& rig = transform();
    const float dt = Time::deltaTime();
    if (TouchMode()) {
        for (const Touch& t : Input::state().touches())
            if (t.position.x > static_cast<float>(Screen::width() / 2))
                rig.Rotate({-t.deltaPosition.y * Touchspeed * dt, t.deltaPosition.x * Touchspeed * dt, 0});
    } else {
        // Pitch is negated so that moving the mouse up looks up. MouseX = 2 at RotateSpeed 15 over
        // 0.02 s turns the rig by 0.6 degrees.
        rig.Rotate({-MouseY * RotateSpeed * dt, MouseX * RotateSpeed * dt, 0});
    }
    const Vector3 angles = rig.eulerAngles();
    Xrot = ClampAngle2(angles.x, MinX, MaxX);
    // Turning about two local axes builds up roll; rebuilding the angles with zero roll keeps the
    // horizon level.
    rig.SetEulerAngles({Xrot, angles.y, 0});
}

// The order matters: moving the rig carries the child camera along, the glide then shifts it
// without regard to walls, and the wall check must have the last word.
void TheCam::LateUpdate() {
    if (Target) transform().SetPosition(Target->position());
    ObstacleDetection();
    KeepOutOfWalls();
}

// The glide above eases the camera toward its spot; walls must not wait for it. Five rays (the
// centre and the corners of the near plane's reach) from the orbit point above the target to the
// camera find the nearest wall, and the camera stops that far short of it.
void TheCam::KeepOutOfWalls() {
    Transform* cam = Cam.get();
    if (!cam) return;
    const Transform& rig = transform();
    // The pivot lies on the rig's own up axis at the camera's height: a camera at local (0.5, 1.6,
    // -3) gives local (0, 1.6, 0).
    const Vector3 pivot = rig.TransformPoint({0, rig.InverseTransformPoint(cam->position()).y, 0});
    const Vector3 toCam = cam->position() - pivot;
    const float distance = toCam.magnitude();
    // Also keeps the division below away from a zero distance.
    if (distance < kWallMargin) return;
    const Vector3 dir = toCam / distance;
    const Vector3 right = cam->right() * kWallMargin, up = cam->up() * kWallMargin;
    float reach = distance;
    for (const Vector3& offset : {Vector3{}, right + up, right - up, up - right, -right - up}) {
        RaycastHit hit;
        // The ray runs one margin past the camera, so a wall just behind it counts too: with the
        // camera at 3 m and a wall at 3.1 m, reach becomes 2.8 m.
        if (Physics::Raycast(pivot + offset, dir, hit, distance + kWallMargin, kWallLayers, QueryTriggerInteraction::Ignore))
            reach = std::min(reach, hit.distance - kWallMargin);
    }
    // reach can be tiny or negative when a wall is close to the pivot: one at 0.4 m gives 0.1,
    // which is raised to 0.2.
    if (reach < distance) cam->SetPosition(pivot + dir * std::max(reach, kClosestView));
}

// Picks the spot by priority: aiming, a drawn weapon, a hidden player, on foot, towing, then the
// vehicle's kind. Each case before the last returns, so a drawn weapon also outranks the obstacle
// handling.
void TheCam::ObstacleDetection() {
    MainLook = MainLooker && MainLooker->HasHit;
    BackObstacle = BackCheck && BackCheck->HasHit;
    if (IsAiming) {
        TheMuzzle = MuzzleAim;
        GlideTo(PistolPos.get());
        return;
    }
    TheMuzzle = Muzzle;
    const Player* p = TheP.get();
    const WeaponManager* w = p ? p->Weapons() : nullptr;
    if (w && w->WhichWeapon != 0) {
        GlideTo(WeaponIdle.get());
        return;
    }
    if (MainLook) {
        // Something hides the player: slide in toward him, unless that backs into a wall.
        if (!BackObstacle) GlideTo(Target.get());
        return;
    }
    GameObject* vehicle = p && p->InVehicle ? p->TheVehicle.get() : nullptr;
    if (!vehicle) {
        GlideTo(OrigiPos.get());
        return;
    }
    const auto* vm = vehicle->GetComponent<VehicleManagerOld>();
    // Without a Trailer component the towing case falls through to the vehicle's own spot.
    if (TheManager && TheManager->TrailerOn && vm && !vm->OverRideCargoFull) {
        const Trailer* trailer = vm->TheTrailer ? vm->TheTrailer->GetComponent<Trailer>() : nullptr;
        if (trailer) {
            GlideTo(At(trailerPos, trailer->trailerpos));
            return;
        }
    }
    const Kind kind = KindOf(*vehicle);
    // A vehicle without a manager uses the first spot of its list.
    const int which = vm ? vm->WhichCam : 0;
    if ((kind.arcade || kind.pack || kind.custom) && !kind.floater) GlideTo(CarPos.get());
    if (kind.bike) GlideTo(BikePos.get());
    if (kind.heli) GlideTo(At(ChopperPos, which));
    if (kind.floater) GlideTo(At(BoatPos, which));
    if (kind.plane) GlideTo(At(BoatPos, which));
}

void TheCam::GlideTo(const Transform* spot) {
    if (!spot || !Cam) return;
    Cam->SetPosition(Vector3::MoveTowards(Cam->position(), spot->position(), CamSpeed * Time::deltaTime()));
}

// Registers only the look state and the two timers; references and tuning values are left out.
void TheCam::DeclareFields(FieldRegistry& f) {
    f.Field("MouseX", MouseX);
    f.Field("MouseY", MouseY);
    f.Field("Xrot", Xrot);
    f.Field("IsAiming", IsAiming);
    f.Field("MainLook", MainLook);
    f.Field("BackObstacle", BackObstacle);
    f.Field("VehicleTimestamp", VehicleTimestamp);
    f.Field("TouchedTimestamp", TouchedTimestamp);
}

}  // namespace isles
