// Player: the per-frame step (death, get-up, input, vehicles, logic) and lookups.
#include "characters/Player.h"

#include "characters/CharacterMotion.h"
#include "characters/ExitSpot.h"
#include "characters/Model.h"
#include "common/RaycastMajor.h"
#include "characters/TheCam.h"
#include "characters/WeaponManager.h"
#include "common/GameManagerFace.h"
#include "common/VehicleShopFace.h"
#include "common/PrefsKeys.h"
#include "common/Transition.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Joystick.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/BikeAudio.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"

namespace isles {
namespace {

constexpr int kPlayerVehicleLayer = 11;
constexpr int kFreeVehicleLayer = 0;
// Tested against both the root and the hips, because a ragdoll's body moves apart from the root.
constexpr float kDeathHeight = -30;

// Keeps only the yaw, so the root stays upright whatever the pitch or roll of the camera or hips.
Quaternion Heading(float yaw) { return Quaternion::Euler(0, yaw, 0); }

}  // namespace

void Player::Awake() {
    TheModelN = gameObject().GetComponentInChildren<Model>(true);
    Rbdy = gameObject().GetComponent<Rigidbody>();
    capsule_ = gameObject().GetComponent<CapsuleCollider>();
    floater_ = gameObject().GetComponent<Floater>();
    weapons_ = gameObject().GetComponent<WeaponManager>();
    FindPartners();
}

void Player::Start() { FindPartners(); }

// Runs from Awake, Start and every ManualUpdate; each lookup is skipped once it has succeeded, so
// partners that appear late are still picked up.
void Player::FindPartners() {
    if (!TheManager) TheManager = GameManagerFace::Find();
    if (!TheManager) return;
    GameObject& gc = TheManager->gameObject();
    if (!transition_) transition_ = gc.GetComponent<Transition>();
    if (!shop_) shop_ = gc.GetComponent<VehicleShopFace>();
    if (!joystick_) {
        GameObject* pad = TheManager->MoveAnalogControl ? TheManager->MoveAnalogControl.get() : &gc;
        joystick_ = pad->GetComponentInChildren<Joystick>(true);
    }
}

// Inside this class TheCam names the member, so the type has to be written isles::TheCam.
isles::TheCam* Player::CamRig() const { return TheCam ? TheCam->gameObject().GetComponent<isles::TheCam>() : nullptr; }
WeaponManager* Player::Weapons() const { return weapons_.get(); }
bool Player::InWater() const { return floater_ && floater_->InWater; }
bool Player::TouchMode() const { return TheManager && TheManager->IsAndroid; }
bool Player::Creative() const { return TheManager && TheManager->IsCreative; }
bool Player::ShopOpen() const { return shop_ && shop_->IsShop; }

// The order matters: IsDead and WasRagdolled are needed by InputPart, LogicPart acts on the
// vehicle and ragdoll state InputPart leaves, and the model updates last, once the root is in
// place.
void Player::ManualUpdate() {
    FindPartners();
    Model* model = TheModelN.get();
    // Without a model or hips the height counts as 0, which is above kDeathHeight and so cannot
    // kill.
    const float hipsY = model && model->Hips ? model->Hips->position().y : 0.f;
    IsDead = Health <= 0 || transform().position().y < kDeathHeight || hipsY < kDeathHeight;
    // Rebuilt each frame from the animator's get-up states; LogicPart sets it again later while
    // the body is limp.
    WasRagdolled = false;
    if (Animator* anim = model ? model->Anim.get() : nullptr) {
        const AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
        WasRagdolled = state.IsName("GetUpFront") || state.IsName("GetUpBack");
    }
    InputPart();
    LogicPart();
    if (model) model->ManualUpdate();
}

void Player::InputPart() {
    const float now = Time::time();
    // BodySpeed comes from the previous frame's LogicPart. A ragdoll first at rest at time 10 arms
    // the timer for 11 and rises on the first slow frame after that. Moving in between does not
    // re-arm the timer, it only delays the check.
    if (BodySpeed < 0.1f && IsRagdoll) {
        if (!passed) {
            passed = true;
            GetUpTimestamp = now + 1;
            Debug::Log("Passed");
        }
        if (GetUpTimestamp < now) {
            passed = false;
            Debug::Logf("{}", now - GetUpTimestamp);
            // A dead body stays a ragdoll; with passed cleared, the timer simply arms again.
            if (!IsDead) IsRagdoll = false;
            RagdollTimestamp = now + 0.1f;
        }
    }
    WeaponManager* w = weapons_.get();
    PlayerReload = Input::GetKeyDown(Key::R) && w && w->WhichWeapon != 0;
    // At this point WasRagdolled reflects the animator alone, so input is blocked during the
    // get-up animation but still read while the body lies limp.
    if (!WasRagdolled) {
        VehicleRule();
        ReadMovement();
        const isles::TheCam* rig = CamRig();
        const bool aiming = rig && rig->IsAiming;
        const bool run = TouchMode() ? (TheManager && TheManager->AndroidRun) : Input::GetKey(Key::LeftShift);
        IsRunning = run && !aiming;
    } else if (TheVehicle) {
        // A rider thrown off leaves the vehicle when he starts to get up.
        ExitVehicleActions();
    }
    if (Input::GetButtonDown("Jump")) jumpRequested_ = true;
    if (Input::GetKeyDown(Key::G)) RagdollToggle();
}

void Player::ReadMovement() {
    if (!TouchMode()) {
        H = Input::GetAxis("Horizontal");
        V = Input::GetAxis("Vertical");
    } else if (TheVehicle) {
        // TouchMode is true only when TheManager is set, so it needs no check here.
        H = TheManager->TouchX;
        V = TheManager->TouchY;
    } else if (joystick_) {
        H = joystick_->horizontal();
        V = joystick_->vertical();
    }
}

void Player::RagdollToggle() {
    character::ToggleRagdoll(IsRagdoll, IsDead, RagdollTimestamp, Time::time(), TheModelN.get());
}

void Player::ForceExitVehicle() { RagdollToggle(); }

void Player::VehicleRule() {
    const bool pressed = (TheManager && TheManager->EnterVehiclePressed) || Input::GetKeyDown(Key::Y) ||
                         Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter);
    if (!pressed) return;
    const float now = Time::time();
    // Leaving at time 20 blocks boarding until after 21, so the press that opens the door does not
    // also put the player back in.
    if (TheVehicle && now > VehicleoutTimestamp) {
        ExitVehicleActions();
        VehicleinTimestamp = now + 1;
    }
    // Only on foot: re-boarding while seated would holster the restored weapon for good and push
    // the leave time ahead on every frame the button is held.
    if (!TempVeh || TheVehicle || now <= VehicleinTimestamp) return;
    GameObject& vehicle = *TempVeh;
    if (const auto* vm = vehicle.GetComponent<VehicleManagerOld>(); vm && vm->AIDriver) return;
    if (const auto* bike = vehicle.GetComponent<BikeController>()) {
        if (bike->crashed) return;
        if (BikeAudio* audio = vehicle.GetComponentInChildren<BikeAudio>()) audio->StartEngine();
    }
    Board(vehicle);
    StartTransition(3);
}

// Sets only the links between player and vehicle; LogicPart then moves the root to the seat and
// sets InVehicle. Boarding at time 30 means VehicleRule lets the player out only after 31.
void Player::Board(GameObject& vehicle) {
    TheVehicle = &vehicle;
    if (auto* vm = vehicle.GetComponent<VehicleManagerOld>()) vm->TheP = this;
    VehicleoutTimestamp = Time::time() + 1;
    if (WeaponManager* w = weapons_.get()) {
        // Saved before the selector is set to 0, or LeaveVehicle would have no weapon to restore.
        w->prevWeapon = w->WhichWeapon;
        w->WhichWeapon = 0;
    }
}

void Player::ExitVehicleActions() { LeaveVehicle(true); }

void Player::LeaveVehicle(bool withTransition) {
    // Consumes the on-screen button press, so VehicleRule does not act on it again next frame.
    if (TheManager) TheManager->EnterVehiclePressed = false;
    if (GameObject* vehicle = TheVehicle.get()) {
        auto* vm = vehicle->GetComponent<VehicleManagerOld>();
        const Transform* door = vm ? vm->LeftDoor.get() : nullptr;
        // A vehicle without a manager or a door uses its own position as the starting point for
        // the exit search.
        const Vector3 doorAt = door ? door->position() : vehicle->transform().position();
        transform().SetPosition(ExitSpot::Find(*vehicle, gameObject(), doorAt, ExitSpot::BodyOf(capsule_.get())));
        if (Rbdy) Rbdy->velocity = Vector3::zero();
        leftVehicle_ = vehicle;
        leftVehicleAt_ = Time::time();
        // Undoes the layer LogicPart gave the vehicle while it was occupied.
        SetLayerRecursively(vehicle, kFreeVehicleLayer);
        if (vm) vm->TheP = nullptr;
    }
    TempVeh = nullptr;
    TheVehicle = nullptr;
    if (WeaponManager* w = weapons_.get()) w->WhichWeapon = w->prevWeapon;
    if (withTransition) StartTransition(1);
}

void Player::ForceEnterVehicle() {
    // The shop's list is the car list; the start vehicle's index persists under "StartVehicle".
    if (!shop_) return;
    // A stored index outside the list counts as unset: the first car, the key left as it is.
    int index = Prefs::GetInt(std::string(PrefsKeys::StartVehicle));
    if (index < 0 || index >= static_cast<int>(shop_->TheVehicles.size())) index = 0;
    // With an empty list the index has just been reset to 0, which is still out of range, so this
    // test must come before the lookup.
    if (shop_->TheVehicles.empty()) return;
    if (GameObject* vehicle = shop_->TheVehicles[size_t(index)].get()) ForceEnterVehicle(*vehicle);
}

// Leaving the old seat first also restores the weapon, so Board saves the real one and not the 0
// of a seated player.
void Player::ForceEnterVehicle(GameObject& vehicle) {
    // Leave the current seat first, or that vehicle would stay driven with its body off.
    if (TheVehicle) LeaveVehicle(false);
    ShopCar = nullptr;
    // Must follow the leave step, which clears TempVeh.
    TempVeh = &vehicle;
    Board(vehicle);
}

void Player::StartTransition(float seconds) {
    if (!transition_) return;
    transition_->TransitionTime = seconds;
    transition_->AddTime();
}

void Player::LogicPart() {
    // As a trigger the capsule no longer collides solidly with the seat or the limp body.
    // InVehicle is updated further down, so boarding takes effect here one frame later.
    if (capsule_) capsule_->SetTrigger(InVehicle || IsRagdoll);
    Transform& root = transform();
    if (GameObject* vehicle = TheVehicle.get()) {
        InVehicle = true;
        // Testing the top object first avoids walking the whole hierarchy every frame.
        if (vehicle->layer != kPlayerVehicleLayer) SetLayerRecursively(vehicle, kPlayerVehicleLayer);
        auto* vm = vehicle->GetComponent<VehicleManagerOld>();
        Transform* seat = vm ? vm->Seat.get() : nullptr;
        if (!seat) seat = &vehicle->transform();
        root.SetPositionAndRotation(seat->position(), seat->rotation());
        // The root rides with the seat: no fall speed builds up for the moment of leaving.
        if (Rbdy) Rbdy->velocity = Vector3::zero();
        IsGrounded = true;
        // On a bike, the crash flag overwrites IsRagdoll every frame, in both directions.
        if (const auto* bike = vehicle->GetComponent<BikeController>()) IsRagdoll = bike->crashed;
    } else {
        if (TheCam) root.SetRotation(Heading(TheCam->eulerAngles().y));
        InVehicle = false;
        IsGrounded = Creative() || (GroundCheck && GroundCheck->HasHit);
        // With speed at 10 this gives 10 walking and 30 running, or 40 and 80 in creative mode.
        SpeedMultiplier = Creative() ? (IsRunning ? 8.f : 4.f) : (IsRunning ? 3.f : 1.f);
    }
    Model* model = TheModelN.get();
    Transform* hips = model ? model->Hips.get() : nullptr;
    if (!IsRagdoll || !hips) {
        BodySpeed = Rbdy ? Rbdy->speed() : 0.f;
        if (GroundCheck) GroundCheck->Dist = 1;
        // Runs once, on the first frame after the ragdoll ends; a seated player is skipped because
        // the seat already places the root.
        if (hovering_ && !TheVehicle) StandUpUnderRagdoll();
        hovering_ = false;
        return;
    }
    IsRunning = false;
    const auto* hipsBody = hips->gameObject().GetComponent<Rigidbody>();
    // Feeds the get-up timer in InputPart; hips without a rigid body count as at rest.
    BodySpeed = hipsBody ? hipsBody->speed() : 0.f;
    root.SetRotation(Heading(hips->eulerAngles().y));
    WasRagdolled = true;
    // Detached so that lifting the root below does not carry the body with it.
    if (TheModel) TheModel->transform().SetParent(nullptr, true);
    if (GroundCheck) {
        // The root hovers 5 above the ground, beyond the normal probe length of 1, so the probe is
        // lengthened to keep finding the floor.
        GroundCheck->Dist = 1000;
        RagdolYPos = GroundCheck->HitPos.y;
    }
    const Vector3 at = hips->position();
    // Follows the hips sideways but takes its height from the ground: ground at 2 puts the root at
    // 7.
    root.SetPosition({at.x, RagdolYPos + 5, at.z});
    if (Rbdy) Rbdy->velocity = Vector3::zero();
    hovering_ = true;
}

// The invisible root hovered above the body; when the get-up starts the feet go back to the
// ground under the hips, so the model does not drop from the hover height.
void Player::StandUpUnderRagdoll() {
    float footDepth = 1;
    // Distance from the root down to the capsule's bottom. A height of 2 with the centre at 0.25
    // gives 0.75, so ground at 3 puts the root at 3.75.
    if (capsule_) footDepth = capsule_->height() * 0.5f - capsule_->center().y;
    const Vector3 at = transform().position();
    transform().SetPosition({at.x, RagdolYPos + footDepth, at.z});
    if (Rbdy) Rbdy->velocity = Vector3::zero();
}

void Player::SetLayerRecursively(GameObject* obj, int newLayer) {
    if (!obj) return;
    // Overwrites whatever layer each child had; earlier differences between children are not kept.
    obj->layer = newLayer;
    for (Transform* child : obj->transform().children()) SetLayerRecursively(&child->gameObject(), newLayer);
}

void Player::DeclareFields(FieldRegistry& f) {
    f.Field("JumpForce", JumpForce);
    f.Field("H", H);
    f.Field("V", V);
    f.Field("IsGrounded", IsGrounded);
    f.Field("BodySpeed", BodySpeed);
    f.Field("IsRunning", IsRunning);
    f.Field("SpeedMultiplier", SpeedMultiplier);
    f.Field("IsRagdoll", IsRagdoll);
    f.Field("WasRagdolled", WasRagdolled);
    f.Field("speed", speed);
    f.Field("gravity", gravity);
    f.Field("TempVeh", TempVeh);
    f.Field("TheVehicle", TheVehicle);
    f.Field("InVehicle", InVehicle);
    f.Field("Health", Health);
    f.Field("IsDead", IsDead);
    f.Field("SwimMultiplier", SwimMultiplier);
    f.Field("ShopCar", ShopCar);
}

}  // namespace isles
