#pragma once
/// The controller of the character the user plays: walking, running, swimming, jumping and
/// creative flight on its rigid body, the ragdoll toggle and get-up timer, boarding and leaving
/// vehicles, and coin, card and vehicle-trigger contacts. GameManager calls ManualUpdate once per
/// frame; only the force-based movement runs in the physics step.
#include "common/PlayerFace.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Animator;
class CapsuleCollider;
class Floater;
class GameManagerFace;
class Joystick;
class Model;
class RaycastMajor;
class Rigidbody;
class TheCam;
class Transition;
class VehicleShopFace;
class WeaponManager;

class Player : public PlayerFace {
public:
    // H, V, TempVeh, TheVehicle, InVehicle, Health, IsDead, IsRagdoll, WasRagdolled, ShopCar,
    // TheModel and TheCompanion are declared on PlayerFace.
    /// Upward force of one jump.
    float JumpForce = 100;
    /// The controller's rigid body (found on the same object when created).
    Ref<Rigidbody> Rbdy;
    /// The camera rig (carries TheCam): its yaw is the heading, its IsAiming stops running.
    Ref<Transform> TheCam;
    /// On the ground this frame.
    bool IsGrounded = false;
    /// The ground probe.
    Ref<RaycastMajor> GroundCheck;
    /// Rate per second at which drag moves toward 6 on the ground.
    float DragSpeed = 5;
    /// Speed of the body, or of the hips while ragdolled (m/s).
    float BodySpeed = 0;
    bool IsRunning = false;
    /// Multiplier of speed, recomputed each frame.
    float SpeedMultiplier = 1;
    /// Anchor under the root that the animated model is attached to.
    Ref<GameObject> ModelHolder;
    /// Ground height the root hovers above while ragdolled.
    float RagdolYPos = 0;
    /// Until this game time the model restarts the get-up state.
    float RagdollTimestamp = 0;
    /// Game time at which a resting ragdoll gets up.
    float GetUpTimestamp = 0;
    /// The get-up timer is armed.
    bool passed = false;
    /// Walking speed before multipliers (m/s).
    float speed = 10;
    /// Extra downward acceleration outside creative mode (m/s^2).
    float gravity = 10;
    /// Largest velocity change per physics step on each horizontal axis (m/s).
    float maxVelocityChange = 10;
    bool canJump = true;
    /// A reload was requested this frame.
    bool PlayerReload = false;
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
    /// The GameManager on the object tagged "GameController".
    Ref<GameManagerFace> TheManager;
    /// Point beside the player the companion walks to.
    Ref<Transform> HandTarget;
    /// Holds the state machine the model uses on a motorbike.
    Ref<Animator> BikeAnim;
    /// Holds the state machine the model uses otherwise.
    Ref<Animator> PlayerAnim;
    /// 5 while in water, else 1 (airborne movement only).
    float SwimMultiplier = 1;
    /// The point on the player's hand the companion's hand is pulled to.
    Ref<Transform> RightHandHold;
    /// The companion holds the player's hand.
    bool HandHold = false;
    /// The model component among the root's children.
    Ref<Model> TheModelN;

    /// The per-frame step: death test, get-up state, input part, logic part, model.
    void ManualUpdate() override;
    /// Leaves the current vehicle at once, with the short screen transition.
    void ExitVehicleActions();
    /// Seats the player in the start vehicle the shop names (challenges use it).
    void ForceEnterVehicle();
    /// Seats the player in a given vehicle without transition or bike check.
    void ForceEnterVehicle(GameObject& vehicle);
    /// The ragdoll toggle; a seated rider ragdolled this way leaves when he starts to get up.
    void ForceExitVehicle();
    /// Sets the layer of obj and every descendant, depth first; null is ignored.
    static void SetLayerRecursively(GameObject* obj, int newLayer);

    /// The buoyancy component reports water.
    bool InWater() const;
    /// The camera rig component, when TheCam carries one.
    isles::TheCam* CamRig() const;
    /// The weapon selector on this object, or null.
    WeaponManager* Weapons() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void FindPartners();
    void InputPart();
    void LogicPart();
    void VehicleRule();
    void ReadMovement();
    void RagdollToggle();
    void Board(GameObject& vehicle);
    void LeaveVehicle(bool withTransition);
    void StandUpUnderRagdoll();
    void Move();
    void HorizontalStep(Vector3 localInput, float scale);
    void StartTransition(float seconds);
    bool TouchMode() const;
    bool Creative() const;
    bool ShopOpen() const;

    Ref<CapsuleCollider> capsule_;
    Ref<Floater> floater_;
    Ref<WeaponManager> weapons_;
    Ref<Joystick> joystick_;
    Ref<Transition> transition_;
    Ref<VehicleShopFace> shop_;
    // A jump press waits for the next physics step (a frame may run none, or two).
    bool jumpRequested_ = false;
    // Rising from a jump: the ground probe still reaches the floor for the first steps, and
    // ground drag there would take half the jump's height.
    bool jumpRising_ = false;
    // The root hovers above the ragdoll.
    bool hovering_ = false;
    // The vehicle last left and when (game seconds).
    Ref<GameObject> leftVehicle_;
    float leftVehicleAt_ = -1e9f;
};

}  // namespace isles
