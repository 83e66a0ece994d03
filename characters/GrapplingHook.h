#pragma once
/// The grappling hook of the player's vehicle: a tap on the world sets an anchor where the
/// aiming ray from the camera rig hits, and while the player drives in grapple mode a chain
/// joins the vehicle to the anchor and pulls it every frame. An anchor on a movable prop pulls
/// the prop and the vehicle toward each other instead, by their masses. One object in the
/// scene, tagged "GrappleHook", at the world origin with identity pose.
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "vehicles/GrapplingHookFace.h"

namespace isles {

class GameManagerFace;
class Player;
class Rigidbody;
class VehicleManagerOld;

class GrapplingHook : public GrapplingHookFace {
public:
    /// Reach of the aiming ray (m).
    static constexpr float kRayLength = 50;

    /// The anchor marker; active exactly while a hook is set.
    Ref<Transform> TargetPos;
    /// Origin of the aiming ray; follows the camera rig.
    Ref<Transform> RayObj;
    /// The player (the object tagged "Player" when unset).
    Ref<Player> TheP;
    /// The camera rig (the player's when unset).
    Ref<Transform> TheCam;
    /// The chain's last link, kept on the vehicle while hooked.
    Ref<Transform> EndPoint;
    /// The chain's start, kept at the vehicle.
    Ref<GameObject> StartPos;
    /// The chain visuals; active while hooked.
    Ref<GameObject> TheChain;
    /// Base force of an anchor pull (N per m of distance, times the frame time).
    float TheForce = 1000;
    /// Distance from the vehicle to the anchor this frame (m).
    float DistDiff = 0;
    /// Rope end markers: the anchor end, the vehicle end and the pull-point end.
    Ref<Transform> RopeStart, RopeEnd, RopeEnd1;
    /// The hub (the one on the object tagged "GameController" when unset).
    Ref<GameManagerFace> TheMan;
    /// The hook holds a movable prop.
    bool IsObjectPull = false;
    /// The tapped object (the prop in a prop pull).
    Ref<GameObject> TheObjectPull;
    /// The chain visual of prop pulls; hidden otherwise.
    Ref<GameObject> ChainPull;

    /// Turns the aiming ray to the anchor marker and casts it: a hit within reach moves the
    /// marker there and sets the hook, a miss clears it.
    void RayToTarget();
    /// One frame of pull on a body: the player's vehicle toward (or, with a positive
    /// multiplier, away from) the anchor, or the held prop and the vehicle toward each other.
    void ApplyForce(Rigidbody& body);
    /// A hook is set (the anchor marker is active).
    bool IsSet() const;
    /// The vehicle the player drives, or null.
    VehicleManagerOld* PlayerVehicle() const;
    bool IsPulling(const GameObject& object) const override;

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void FindPartners();
    void DispatchTap();
    void Hooked(VehicleManagerOld& vehicle);
    void Released();
    bool hooked_ = false;
};

}  // namespace isles
