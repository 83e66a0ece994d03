#pragma once
/// A towable trailer. It couples to the player's vehicle by a ball joint at the vehicle's tow
/// point, turns its wheels, and, loaded with cargo, offers a delivery job: towed to its
/// delivery point it pays "TotalMoney" by the distance from its pick-up point, uncouples, and
/// moves to a new pick-up point with a new offer. GameManager calls its ManualUpdate each frame.
#include <vector>

#include "common/ManualUpdatable.h"
#include "common/MapIcon.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "vehicles/Shipment.h"

namespace isles {

class GameManagerFace;
class PlayerFace;
class Rigidbody;
class SimpleRopeLineRenderPositioning;
class VehicleManagerOld;

class Trailer : public ManualUpdatable {
public:
    /// Coins per metre from the pick-up point to the delivery point.
    float MoneyMultiplier = 50;
    Ref<PlayerFace> TheP;
    /// The coupling joint; none while uncoupled once the next update has cleaned up.
    Ref<CharacterJoint> TheJoint;
    /// The template whose twist limits a new coupling joint copies.
    Ref<CharacterJoint> TargetPropJoint;
    /// The trailer's collider object, switched off while it is moved onto the tow point.
    Ref<GameObject> Colliders;
    /// Metres from the coupling point to the player's vehicle's tow point.
    float Distance = 0;
    /// Coupling reach, metres.
    float MinDist = 5;
    /// The towing vehicle, none when uncoupled.
    Ref<GameObject> TargetVehicle;
    /// Which camera spot the towing vehicle's camera uses.
    int trailerpos = 0;
    std::vector<Ref<WheelCollider>> TheWheels;
    /// The wheel meshes, parallel to TheWheels.
    std::vector<Ref<Transform>> VisualWheels;
    /// Carries a cargo job; petrol or coffee, lumber when neither is set.
    bool HasCargo = false, PetrolCargo = false, CoffeeCargo = false;
    Ref<Shipment> ShipManager;
    /// The pick-up point of the current job.
    Vector3 StartPos;
    /// The trailer's Euler angles when it was created.
    Vector3 StartRot;
    /// The floating price sign.
    Ref<GameObject> PriceDetailsDisplay;
    /// The camera object tagged "MainCamera".
    Ref<Transform> Cam;
    /// Metres to the player.
    float PlayerDist = 0;
    Ref<Transform> PrevTarget, CurrentTarget;
    /// The current job's pay, coins.
    float Price = 0;
    Ref<Text> PriceText;
    /// Metres to the delivery point.
    float TargetDist = 0;
    Ref<Transform> StartTarget;
    /// Delivery point index now and last time.
    int Rand = 0, PrevRand = 0;
    /// Pick-up point index now and last time.
    int Rand2 = 0, prevRand2 = 0;
    /// Band of the player's distance to a new delivery point, metres.
    float MinTransportDist = 500, MaxTransportDist = 10000;
    Ref<MapIcon> TheIcon;
    /// Next wheel update time.
    float Times = 0;
    Ref<GameManagerFace> TheMan;
    /// Where the trailer couples (its drawbar eye); the trailer's origin when unset.
    Ref<Transform> Hitch;
    /// The safety chain drawn to the towing vehicle while coupled, if any.
    Ref<SimpleRopeLineRenderPositioning> Chain;

    /// Delivery within this many metres of the delivery point.
    static constexpr float kDeliveryDist = 5;
    /// The price sign shows within this many metres of the player.
    static constexpr float kSignDist = 10;

    void ManualUpdate() override;
    /// Couples to the player's vehicle when it is in reach and tows nothing.
    void EngageTrailer();
    void DisengageTrailer();
    /// Starts a new job of this trailer's cargo kind; keeps the current one when no point serves.
    void AssignNewLoc();
    /// The cargo job's step of ManualUpdate.
    void CargoManager();
    void UpdateWheels();

    void Awake() override;
    void Start() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    VehicleManagerOld* PlayerVehicle() const;
    Vector3 HitchPosition() const;
    void ShowPriceSign(bool on);
    void MoveTo(Vector3 position, Quaternion rotation);
};

}  // namespace isles
