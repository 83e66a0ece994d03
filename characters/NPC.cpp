// NPC: creation, the per-frame step, the input part, vehicles and the logic part.
#include "characters/NPC.h"

#include "characters/CharacterMotion.h"
#include "characters/Look.h"
#include "characters/ModelNPC.h"
#include "characters/Player.h"
#include "characters/WeaponManager.h"
#include "common/GameManagerFace.h"
#include "common/RaycastMajor.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Pcg32.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "vehicles/BikeController.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"

namespace isles {
namespace {

// SeatPose moves an occupied vehicle to layer 13 unless it is already on 11 or 13, and
// ExitVehicleActions puts it back on 0.
constexpr int kFreeVehicleLayer = 0;
constexpr int kPlayerVehicleLayer = 11;
constexpr int kNpcVehicleLayer = 13;
constexpr float kStartGrace = 2;
constexpr float kRemoveDelay = 2;
constexpr float kLostHipsHeight = -10;
constexpr float kRagdollHover = 1.5f;
// Fall rescue: from high above straight down against world geometry; never below 5 m.
constexpr float kProbeHeight = 1000;
constexpr uint32_t kGroundLayers = (1u << 0) | (1u << 3);
constexpr float kMinRescueHeight = 5;
constexpr uint32_t kLooksSeed = 0x5eed;

// Trigger boxes are passed over, so switching off the returned box while an NPC drives leaves the
// vehicle's triggers working. Null when the vehicle has no solid box.
BoxCollider* BodyBox(GameObject& vehicle) {
    for (BoxCollider* box : vehicle.GetComponents<BoxCollider>())
        if (!box->isTrigger()) return box;
    return nullptr;
}

// Yaw in degrees only; pitch and roll are dropped, so the root stays upright even when the angle
// comes from tumbling hips.
Quaternion Heading(float yaw) { return Quaternion::Euler(0, yaw, 0); }

}  // namespace

void NPC::Awake() {
    TheModelN = gameObject().GetComponentInChildren<ModelNPC>(true);
    MAxDist = 300;
    PlayerDist = 0;
    // Until this time ManualUpdate lets a seated NPC be up to 1000 m from the player.
    cooldownTimestamp = Time::time() + kStartGrace;
    if (!IsCompanion) PickSkin();
    Rbdy = gameObject().GetComponent<Rigidbody>();
    capsule_ = gameObject().GetComponent<CapsuleCollider>();
    floater_ = gameObject().GetComponent<Floater>();
    weapons_ = gameObject().GetComponent<WeaponManager>();
    aim_ = gameObject().GetComponentInChildren<Look>(true);
    TheAgent = gameObject().GetComponentInChildren<NavMeshAgent>(true);
    // The agent is a path and heading source on its own object, put back on the NPC each step.
    if (NavMeshAgent* agent = TheAgent.get(); agent && &agent->gameObject() != &gameObject())
        agent->transform().SetParent(nullptr, true);
    FindPartners();
}

void NPC::Start() { FindPartners(); }

void NPC::OnDestroy() {
    // Awake detached the agent from the hierarchy, so destroying the NPC would not take it along;
    // without this the agent object would stay in the scene.
    if (NavMeshAgent* agent = TheAgent.get(); agent && &agent->gameObject() != &gameObject())
        gameObject().scene().Destroy(&agent->gameObject());
}

// May be called repeatedly: a reference is looked up only while it is empty, and registered_ keeps
// the NPC from being added to the manager's list twice. Awake, Start and ManualUpdate all call it,
// so a player or manager that appears late is still found.
void NPC::FindPartners() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = &p->transform();
    if (!player_ && TheP) player_ = TheP->gameObject().GetComponent<Player>();
    if (!TheMAnager) TheMAnager = GameManagerFace::Find();
    if (TheMAnager && !registered_) {
        TheMAnager->TheNpcScript.Add(this);
        registered_ = true;
    }
}

// Cops draw from every cop skin; others never draw the last skin. An empty list draws none.
// Looks come from their own stream, so adding people never reshuffles the game's other draws
// (cargo targets, traffic) that a fixed seed repeats.
void NPC::PickSkin() {
    // Being static, the generator is shared by all NPCs, so a look depends on the order in which
    // they are created.
    static Pcg32 looks(kLooksSeed);
    std::vector<Ref<GameObject>>& list = IsCop ? CopSkins : Skins;
    if (list.empty()) return;
    const int count = static_cast<int>(list.size());
    // The upper bound is exclusive: with 5 skins a cop draws 0 to 4, anyone else 0 to 3.
    const int index = looks.Range(0, IsCop ? count : count - 1);
    if (index < 0 || index >= count) return;
    whichSkin = index;
    if (list[index]) list[index]->SetActive(true);
}

bool NPC::InWater() const { return floater_ && floater_->InWater; }
WeaponManager* NPC::Weapons() const { return weapons_.get(); }
Player* NPC::ThePlayer() const { return player_.get(); }
bool NPC::OnMesh() const { return TheAgent && TheAgent->enabled() && TheAgent->isOnNavMesh(); }

VehicleManagerOld* NPC::Vehicle() const {
    return TheVehicle ? TheVehicle->GetComponent<VehicleManagerOld>() : nullptr;
}

// The order matters: InputPart settles boarding and leaving, LogicPart turns that into InVehicle,
// WasRagdolled and the root's pose, and the police actions, path AI and movement then act on those
// flags. The model comes last, so it shows the finished state of this step.
void NPC::ManualUpdate() {
    if (!registered_ || !TheP) FindPartners();
    const float now = Time::time();
    // Rebuilt every step in two stages: here from the get-up animations, later in LogicPart for a
    // limp body. InputPart runs in between and so sees only the first stage.
    WasRagdolled = false;
    if (ModelNPC* model = TheModelN.get(); model && model->Anim) {
        const AnimatorStateInfo state = model->Anim->GetCurrentAnimatorStateInfo(0);
        WasRagdolled = state.IsName("GetUpFront") || state.IsName("GetUpBack");
    }
    // A driver 500 m away survives the 2 s grace period but is removed after it, since the limit
    // falls to 100 m; on foot it is 50 m.
    MAxDist = InVehicle ? (now < cooldownTimestamp ? 1000.f : 100.f) : 50.f;
    // PlayerDist is still the value of an earlier step here, and Awake's 0 lets the first step
    // pass. It is not refreshed in this branch, so the player coming closer does not cancel the
    // removal.
    if (!IsCompanion && (Health <= 0 || PlayerDist > MAxDist)) {
        IsRagdoll = true;
        // IsDead makes sure the delayed destruction is scheduled once, and it also stops
        // GetUpTimer from standing the body up during the delay.
        if (!IsDead) {
            gameObject().scene().Destroy(&gameObject(), kRemoveDelay);
            IsDead = true;
        }
    } else {
        const Vector3 from = TheVehicle ? TheVehicle->transform().position() : transform().position();
        // Without a player the distance is 0, so nobody is removed for being far away.
        PlayerDist = TheP ? Vector3::Distance(from, TheP->position()) : 0.f;
        IsDead = false;
    }
    InputPart();
    LogicPart();
    if (WasRagdolled || InVehicle) {
        PoliceActions();
        // An attacking driver chases by car and gets out once the vehicle's Dist is below 10. As
        // IsAttacking is set, leaving does not send it back to the car.
        if (IsAttacking && !WasRagdolled && InVehicle)
            if (VehicleManagerOld* vm = Vehicle()) {
                vm->ChaseCar = true;
                vm->ChaseTarget = ShootTarget;
                if (vm->Dist < 10) ExitVehicleActions();
            }
        if (TheAgent) TheAgent->SetEnabled(false);
    } else {
        PoliceActions();
        if (TheAgent) TheAgent->SetEnabled(true);
        AiStep();
    }
    // InVehicle was set by LogicPart, so an NPC that got out just above starts moving in the next
    // step.
    if (!InVehicle) Move();
    if (ModelNPC* model = TheModelN.get()) model->ManualUpdate();
}

void NPC::InputPart() {
    FallRescue();
    WeaponManager* w = weapons_.get();
    // The keys are read for each NPC that is stepped, not just the companion; weapon 0 is unarmed
    // and has nothing to reload.
    PlayerReload = Input::GetKeyDown(Key::R) && w && w->WhichWeapon != 0;
    if (!WasRagdolled) {
        VehicleRule();
        V = 1;
    } else if (TheVehicle) {
        // A get-up animation cannot play in a seat, so the NPC is put out at the door first.
        ExitVehicleActions();
    }
    if (Input::GetKeyDown(Key::G)) RagdollToggle();
}

// A ragdoll that fell through the world stands up on the ground below where it fell.
void NPC::FallRescue() {
    ModelNPC* model = TheModelN.get();
    Transform* hips = model ? model->Hips.get() : nullptr;
    Rigidbody* hipsBody = hips ? hips->gameObject().GetComponent<Rigidbody>() : nullptr;
    if (!hips || hips->position().y > kLostHipsHeight) {
        // Undoes the freeze that a rescue puts on the hips, otherwise the next ragdoll would hang
        // in place.
        if (hipsBody && IsRagdoll && !InVehicle) hipsBody->isKinematic = false;
        GetUpTimer();
        return;
    }
    const Vector3 at = transform().position();
    float height = kMinRescueHeight;
    // The ray runs from y 1000 down to -1000.
    for (const RaycastHit& hit : Physics::RaycastAll({at.x, kProbeHeight, at.z}, Vector3::down(), kProbeHeight * 2,
                                                    kGroundLayers, QueryTriggerInteraction::Ignore)) {
        const Transform& t = hit.collider->transform();
        // The model has to be tested separately, because LogicPart detaches it from the root while
        // ragdolled and it is then no longer a child.
        if (t.IsChildOf(transform()) || (TheModel && t.IsChildOf(TheModel->transform()))) continue;
        // Ground at 12 gives 13, ground at 2 gives 5, and no hit at all leaves the minimum of 5.
        height = std::max(kMinRescueHeight, hit.point.y + 1);
        break;
    }
    transform().SetPosition({at.x, height, at.z});
    if (Rbdy) Rbdy->velocity = Vector3::zero();
    // Stops the fall of the hips; FallRescue releases them again during a later ragdoll.
    if (hipsBody) hipsBody->isKinematic = true;
    IsRagdoll = false;
}

void NPC::GetUpTimer() {
    // BodySpeed was measured by LogicPart in the previous step, from the hips if the body was
    // limp.
    if (!(BodySpeed < 0.1f && IsRagdoll)) return;
    const float now = Time::time();
    if (!passed) {
        passed = true;
        GetUpTimestamp = now + 1;
    }
    // A body found at rest at time 20 gets up just after 21, and until about 21.1 the model
    // restarts the get-up state. A dead body only rearms the timer.
    if (GetUpTimestamp < now) {
        passed = false;
        if (!IsDead) IsRagdoll = false;
        RagdollTimestamp = now + 0.1f;
    }
}

void NPC::RagdollToggle() {
    character::ToggleRagdoll(IsRagdoll, IsDead, RagdollTimestamp, Time::time(), TheModelN.get());
}

// Decides who leaves or boards which vehicle. The first blocks raise or cancel requests, the last
// two carry them out, and the two timestamps keep at least a second between leaving and boarding,
// so an NPC cannot flicker in and out of a seat.
void NPC::VehicleRule() {
    const float now = Time::time();
    const Player* p = ThePlayer();
    const bool playerSeated = p && p->InVehicle;
    if (GameObject* prev = PrevCar.get()) {
        const auto* prevManager = prev->GetComponent<VehicleManagerOld>();
        const bool playerDrivesIt = prevManager && prevManager->TheP;
        // A companion is exempt while the player is seated, since riding in the car he drives is
        // what it is meant to do.
        if (playerDrivesIt && (!IsCompanion || !playerSeated)) {
            // Leaving sends a driver back to its car; this one gives the car up.
            ExitVehicleActions();
            ShouldReturnToVehicle = false;
        } else if (!WasRagdolled && ShouldReturnToVehicle && AtDoor) {
            // AtDoor comes from ReturnToVehicle in an earlier step. Clearing it makes one arrival
            // raise one request, which the boarding block below serves.
            EnterVehicle = true;
            AtDoor = false;
            AICar = PrevCar;
        }
    } else if (TheVehicle) {
        // A driver seated in a car it did not come from steps out and boards again.
        ShouldReturnToVehicle = false;
        // Leaving copies AICar into PrevCar, so a driver takes the first branch from the next step
        // on.
        ExitVehicleActions();
        VehicleinTimestamp = now + 1;
    }
    if (IsCompanion) {
        if (playerSeated && p->TheVehicle) {
            ShouldReturnToVehicle = true;
            // Refreshed every step, so the companion switches to the new car when the player
            // changes vehicles.
            PrevCar = p->TheVehicle;
        } else if (!playerSeated && PrevCar) {
            ShouldReturnToVehicle = false;
            // For a companion this also clears PrevCar, so the branch runs once per trip.
            ExitVehicleActions();
            VehicleinTimestamp = now + 1;
        }
    }
    if (TheVehicle && ExitVehicle && now > VehicleoutTimestamp) {
        ExitVehicle = false;
        ExitVehicleActions();
        VehicleinTimestamp = now + 1;
    }
    // A request made too early is kept, not lost: it waits here until the time has passed.
    if (EnterVehicle && now > VehicleinTimestamp) {
        EnterVehicle = false;
        TheVehicle = AICar;
        // A companion is a passenger, so it neither becomes the driver nor switches off the solid
        // box.
        if (GameObject* vehicle = TheVehicle.get(); vehicle && !IsCompanion) {
            if (auto* vm = vehicle->GetComponent<VehicleManagerOld>()) vm->AIDriver = this;
            if (BoxCollider* box = BodyBox(*vehicle)) box->SetEnabled(false);
        }
        VehicleoutTimestamp = now + 1;
        if (WeaponManager* w = weapons_.get()) {
            // The weapon is remembered and put away; ExitVehicleActions brings it back.
            w->prevWeapon = w->WhichWeapon;
            w->WhichWeapon = 0;
        }
    }
}

// Also called with no vehicle: then only the request flags and the weapon change, and the NPC
// stays where it is.
void NPC::ExitVehicleActions() {
    GameObject* vehicle = TheVehicle.get();
    VehicleManagerOld* vm = Vehicle();
    // A fighter stays on foot and a companion follows the player; other drivers walk back to their
    // car.
    if (!IsAttacking && !IsCompanion) ShouldReturnToVehicle = true;
    ExitVehicle = false;
    if (vm) {
        Transform* door = IsCompanion ? vm->RightDoor.get() : vm->LeftDoor.get();
        if (door) transform().SetPosition(door->position());
    }
    if (vehicle) {
        SetLayerRecursively(vehicle, kFreeVehicleLayer);
        if (BoxCollider* box = BodyBox(*vehicle)) box->SetEnabled(true);
        TempVeh = nullptr;
        // PrevCar must take over AICar before that is cleared, or the NPC would forget which car
        // to return to.
        PrevCar = AICar;
        AICar = nullptr;
        // Checked so that leaving never removes another NPC from the wheel.
        if (vm && vm->AIDriver.get() == this) vm->AIDriver = nullptr;
    }
    TheVehicle = nullptr;
    if (IsCompanion) {
        PrevCar = nullptr;
        ShouldReturnToVehicle = false;
    }
    if (WeaponManager* w = weapons_.get()) w->WhichWeapon = w->prevWeapon;
}

void NPC::LogicPart() {
    // The capsule stops blocking while a seat or the ragdoll's bones carry the body. InVehicle is
    // still the previous step's value here.
    if (capsule_) capsule_->SetTrigger(InVehicle || IsRagdoll);
    if (IsCop && TheMAnager) {
        if (TheMAnager->WantedStars > 0) {
            ShootTarget = TheP;
            // PoliceActions copies this into IsVehicleShoot before deriving IsAttacking from
            // ShootTarget again, so a seated cop can fire in this same step.
            IsAttacking = true;
        } else {
            IsAttacking = false;
            // The wanted level is gone: stop hunting the player (other targets stay).
            if (TheP && ShootTarget.get() == TheP.get()) ShootTarget = nullptr;
        }
    }
    Transform& root = transform();
    if (GameObject* vehicle = TheVehicle.get()) {
        InVehicle = true;
        SeatPose(*vehicle);
        IsGrounded = true;
        if (const auto* bike = vehicle->GetComponent<BikeController>(); bike && bike->crashed) IsRagdoll = true;
    } else {
        if (!WasRagdolled) Turn();
        InVehicle = false;
        IsGrounded = GroundCheck && GroundCheck->HasHit;
        SpeedMultiplier = IsRunning ? 2.f : 1.f;
    }
    ModelNPC* model = TheModelN.get();
    Transform* hips = model ? model->Hips.get() : nullptr;
    if (!IsRagdoll || !hips) {
        BodySpeed = Rbdy ? Rbdy->speed() : 0.f;
        // A short probe for standing; the ragdoll code below lengthens it to 1000 so that ground
        // is found far under a thrown body.
        if (GroundCheck) GroundCheck->Dist = 1;
        return;
    }
    if (InVehicle && PrevCar)
        if (const auto* prev = PrevCar->GetComponent<VehicleManagerOld>(); prev && prev->LeftDoor)
            root.SetPosition(prev->LeftDoor->position());
    IsRunning = false;
    const auto* hipsBody = hips->gameObject().GetComponent<Rigidbody>();
    BodySpeed = hipsBody ? hipsBody->speed() : 0.f;
    root.SetRotation(Heading(hips->eulerAngles().y));
    WasRagdolled = true;
    // The root is about to be placed from the hips. If the model stayed its child, each move of
    // the root would drag the hips along and feed back into the next step.
    if (TheModel) TheModel->transform().SetParent(nullptr, true);
    if (GroundCheck) {
        GroundCheck->Dist = 1000;
        RagdolYPos = GroundCheck->HitPos.y;
    }
    const Vector3 at = hips->position();
    // The root follows the hips sideways but takes its height from the ground: ground at 4 puts it
    // at 5.5.
    root.SetPosition({at.x, RagdolYPos + kRagdollHover, at.z});
    if (Rbdy) Rbdy->velocity = Vector3::zero();
}

void NPC::SeatPose(GameObject& vehicle) {
    const auto* vm = vehicle.GetComponent<VehicleManagerOld>();
    Transform* seat = nullptr;
    if (vm && IsCompanion) {
        if (IsVehicleShoot) WhichWeaponAttack = 1;
        // The shooting seat is used only while firing and if the vehicle has one; otherwise the
        // passenger seat, and with no seat at all the vehicle's own origin.
        seat = IsVehicleShoot && vm->PShootSeat ? vm->PShootSeat.get() : vm->PSeat.get();
    } else if (vm) {
        seat = vm->Seat.get();
    }
    if (!seat) seat = &vehicle.transform();
    transform().SetPositionAndRotation(seat->position(), seat->rotation());
    if (Rbdy) Rbdy->velocity = Vector3::zero();
    // The test spares a walk through the whole hierarchy every step and leaves a vehicle on the
    // player's layer alone.
    if (vehicle.layer != kPlayerVehicleLayer && vehicle.layer != kNpcVehicleLayer) SetLayerRecursively(&vehicle, kNpcVehicleLayer);
}

void NPC::Turn() {
    NavMeshAgent* agent = TheAgent.get();
    // StopAgent sets this speed to 0, so a halted NPC keeps its heading.
    if (agent && agent->speed == 0) return;
    if (OnMesh()) {
        transform().SetRotation(Heading(agent->yaw()));
        return;
    }
    if (!OffMeshPos || !NPCTarget) return;
    const Vector3 target = NPCTarget->position();
    // Lifting or lowering the marker to the NPC's own height keeps the direction level.
    OffMeshPos->SetPosition({target.x, transform().position().y, target.z});
    const Vector3 to = OffMeshPos->position() - transform().position();
    // Yaw is measured from +Z: a target straight along +X gives 90 degrees. A target exactly on
    // the NPC has no direction, so the heading stays.
    if (to.x != 0 || to.z != 0) transform().SetRotation(Heading(std::atan2(to.x, to.z) * Rad2Deg));
}

void NPC::SetLayerRecursively(GameObject* obj, int newLayer) {
    if (!obj) return;
    obj->layer = newLayer;
    for (Transform* child : obj->transform().children()) SetLayerRecursively(&child->gameObject(), newLayer);
}

void NPC::DeclareFields(FieldRegistry& f) {
    f.Field("Health", Health);
    f.Field("IsDead", IsDead);
    f.Field("IsRagdoll", IsRagdoll);
    f.Field("IsAttacking", IsAttacking);
    f.Field("IsCop", IsCop);
    f.Field("IsZombie", IsZombie);
    f.Field("IsCompanion", IsCompanion);
    f.Field("IsRunning", IsRunning);
    f.Field("InVehicle", InVehicle);
    f.Field("WhichDest", WhichDest);
    f.Field("IsReverse", IsReverse);
    f.Field("PlayerDist", PlayerDist);
    f.Field("HoldHand", HoldHand);
    f.Field("speed", speed);
}

}  // namespace isles
