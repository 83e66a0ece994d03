#pragma once
/// The controller of every non-player character: pedestrians walking their routes, police
/// officers hunting a wanted player, zombies walking at the player, drivers of traffic cars and
/// the player's companion, who follows, holds hands, rides along and shoots. It moves like the
/// player's character (the same velocity-change rule and ragdoll) with its own input: always
/// forward, turned toward a navmesh agent that plans the path. GameManager drives it.
#include <vector>

#include "common/NPCFace.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace isles {

class CapsuleCollider;
class Floater;
class GameManagerFace;
class Look;
class ModelNPC;
class NavMeshAgent;
class Player;
class RaycastMajor;
class Rigidbody;
class VehicleManagerOld;
class WeaponManager;

class NPC : public NPCFace {
public:
    // EnterVehicle, AICar and InVehicle are declared on NPCFace.
    /// Upward force of one jump.
    float JumpForce = 100;
    /// The controller's rigid body (found on the same object when created).
    Ref<Rigidbody> Rbdy;
    /// Side and forward input, -1..1 (forward is always 1 while walking).
    float H = 0, V = 0;
    /// On the ground this frame.
    bool IsGrounded = false;
    /// The ground probe.
    Ref<RaycastMajor> GroundCheck;
    /// Rate per second at which drag moves toward 6 on the ground.
    float DragSpeed = 5;
    /// Speed of the body, or of the hips while ragdolled (m/s).
    float BodySpeed = 0;
    bool IsRunning = false;
    /// Multiplier of speed: 2 running, 1 walking.
    float SpeedMultiplier = 1;
    /// The character is a limp physics ragdoll.
    bool IsRagdoll = false;
    /// Anchor under the root that the animated model is attached to.
    Ref<GameObject> ModelHolder;
    /// The character model object (set by the model).
    Ref<GameObject> TheModel;
    /// Ground height the root hovers above while ragdolled.
    float RagdolYPos = 0;
    /// A get-up animation plays or the body is a ragdoll: movement input is ignored.
    bool WasRagdolled = false;
    /// Until this game time the model restarts the get-up state.
    float RagdollTimestamp = 0;
    /// Game time at which a resting ragdoll gets up.
    float GetUpTimestamp = 0;
    /// The get-up timer is armed.
    bool passed = false;
    /// Walking speed before multipliers (m/s); the AI sets it every frame.
    float speed = 10;
    /// Extra downward acceleration (m/s^2).
    float gravity = 10;
    /// Largest velocity change per frame on each horizontal axis (m/s).
    float maxVelocityChange = 10;
    bool canJump = true;
    /// A reload was requested this frame (the keyboard reload key).
    bool PlayerReload = false;
    /// The enterable vehicle whose trigger the NPC stands in.
    Ref<GameObject> TempVeh;
    /// The vehicle the NPC sits in.
    Ref<GameObject> TheVehicle;
    /// Earliest game time a vehicle may be entered.
    float VehicleinTimestamp = 0;
    /// Earliest game time the vehicle may be left.
    float VehicleoutTimestamp = 0;
    /// Deeper bound of the step-up band below the root (m).
    float MinStepHeight = 0.9f;
    /// Shallower bound of the step-up band below the root (m).
    float MaxStepHeight = 0.2f;
    /// Displacement of one step-up.
    Vector3 StepUpOffset{0, 0.25f, 0};
    float Health = 100;
    /// Dying or despawning: destroyed 2 s after it was first set.
    bool IsDead = false;
    /// 5 while in water, else 1 (airborne movement only).
    float SwimMultiplier = 1;

    /// The path agent (found among the children when created; lives on its own object).
    Ref<NavMeshAgent> TheAgent;
    /// The closed walking route.
    std::vector<Ref<Transform>> Destinations;
    /// A route point nearer than this counts as reached (m).
    float MinDist = 5;
    /// Current route index.
    int WhichDest = 0;
    /// Request to leave the vehicle; cleared when acted upon.
    bool ExitVehicle = false;
    /// The vehicle the NPC came from and walks back to.
    Ref<GameObject> PrevCar;
    /// Walk back to PrevCar's door.
    bool ShouldReturnToVehicle = false;
    /// Door radius (m); a companion copies its vehicle's DoorDist.
    float MinCarDoorDist = 5;
    /// Within MinCarDoorDist of the door it walks to.
    bool AtDoor = false;
    /// Hunting and shooting ShootTarget.
    bool IsAttacking = false;
    /// Target to attack.
    Ref<Transform> ShootTarget;
    /// Where the aim pivot points when not attacking.
    Ref<Transform> NullTarget;
    /// Weapon number drawn to attack.
    int WhichWeaponAttack = 1;
    /// Distance to the agent's destination (m).
    float Dist = 0;
    /// Marker at the agent's destination, or at the player when off the navmesh.
    Ref<Transform> NPCTarget;
    /// Walk the route backwards.
    bool IsReverse = false;
    /// Police officer.
    bool IsCop = false;
    /// The GameManager on the object tagged "GameController".
    Ref<GameManagerFace> TheMAnager;
    /// Alternative body meshes; one is activated when created.
    std::vector<Ref<GameObject>> Skins, CopSkins;
    /// The chosen skin index.
    int whichSkin = 0;
    /// Despawn distance (m), recomputed every frame.
    float MAxDist = 50;
    /// Distance to the player (m).
    float PlayerDist = 0;
    /// End of the start grace period (game time).
    float cooldownTimestamp = 0;
    /// The player's companion.
    bool IsCompanion = false;
    /// The root of the object tagged "Player".
    Ref<Transform> TheP;
    /// Marker the NPC faces while off the navmesh.
    Ref<Transform> OffMeshPos;
    /// Shooting from a vehicle (last frame's IsAttacking).
    bool IsVehicleShoot = false;
    bool IsZombie = false;
    /// The companion holds the player's hand (copied to the player's HandHold).
    bool HoldHand = false;
    /// The companion's hand point that the player's hand is pulled to.
    Ref<Transform> LeftHandHold;
    /// The companion's real hand bone.
    Ref<Transform> ActualHand;
    /// The model component among the children.
    Ref<ModelNPC> TheModelN;

    /// The per-frame step: despawn, input, vehicles, police actions, path AI, movement, model.
    void ManualUpdate() override;
    /// Leaves the current vehicle at once.
    void ExitVehicleActions();
    /// Sets the layer of obj and every descendant, depth first; null is ignored.
    static void SetLayerRecursively(GameObject* obj, int newLayer);

    /// The buoyancy component reports water.
    bool InWater() const;
    /// The weapon selector on this object, or null.
    WeaponManager* Weapons() const;
    /// The player's controller, or null.
    Player* ThePlayer() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void FindPartners();
    void PickSkin();
    void InputPart();
    void FallRescue();
    void GetUpTimer();
    void VehicleRule();
    void RagdollToggle();
    void LogicPart();
    void SeatPose(GameObject& vehicle);
    void Turn();
    void PoliceActions();
    void AiStep();
    void ReturnToVehicle(bool onMesh);
    void Steer(float agentSpeed, float angular, float acceleration);
    void StopAgent();
    void HeadFor(Vector3 target);
    void AdvanceRoute();
    void Move();
    void HorizontalStep(Vector3 localInput, float scale);
    VehicleManagerOld* Vehicle() const;
    bool OnMesh() const;

    Ref<CapsuleCollider> capsule_;
    Ref<Floater> floater_;
    Ref<WeaponManager> weapons_;
    Ref<Look> aim_;
    Ref<Player> player_;
    bool registered_ = false;
};

}  // namespace isles
