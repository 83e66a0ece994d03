#pragma once
/// One vehicle's side of everything characters do with it: seats, doors and limb targets, who
/// drives (the player or an AI driver) and the hand-off of their input to the drive component,
/// AI driving on a waypoint loop or a chase, health and impact damage, cargo carried by
/// aircraft, and the pickups and auto shops it drives through. GameManager drives it.
#include <vector>

#include "common/VehicleManagerFace.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "common/MapIcon.h"

namespace isles {

class Rigidbody;
class NavMeshAgent;
class GameManagerFace;
class RayCast;
class ArcadeCarController;
class AeroplaneController;
class AeroplaneUserControl2Axis;
class AeroplaneUserControl4Axis;
class PackCarAudio;
class PackCarDamage;
class WheelParticlesManager;
class SafePositions;
class VehicleNitro;
class HelicopterController;
class BikeController;

class VehicleManagerOld : public VehicleManagerFace {
public:
    // TheP, AIDriver, IsAi, Health and MaxHealth are declared on VehicleManagerFace.
    /// Vehicles this aircraft carries, each joined to it by a fixed joint.
    std::vector<Ref<Rigidbody>> CollBody;
    /// No cargo is picked up before this game time.
    float FixedJointCooltime = 0;
    Ref<Transform> GrapplePoint, GrapplePullPoint;
    /// Driver's seat; the seated driver copies its pose every frame.
    Ref<Transform> Seat;
    /// Driver's door: where a leaving driver is put.
    Ref<Transform> LeftDoor;
    Ref<Transform> LHand, RHand, LLeg, RLeg;
    /// Passenger seat and the passenger's shooting pose.
    Ref<Transform> PSeat, PShootSeat;
    /// Passenger door.
    Ref<Transform> RightDoor;
    Ref<Transform> PLHand, PRHand, PLLeg, PRLeg;
    /// The pilot agent, used as a heading source.
    Ref<NavMeshAgent> TheAgent;
    /// Where the pilot agent is put before every AI step.
    Ref<Transform> AgentPos;
    /// The closed waypoint route.
    std::vector<Ref<Transform>> Destinations;
    /// A waypoint nearer than this counts as reached (m).
    float MinDist = 5;
    int WhichDest = 0;
    /// Forward obstacle probes.
    Ref<RayCast> FrontCheck, FrontCheck1, FrontCheck2;
    /// An obstacle is ahead.
    bool IsReverse = false;
    /// Chase ChaseTarget instead of following the route.
    bool ChaseCar = false;
    Ref<Transform> ChaseTarget;
    /// Distance to the current target (m).
    float Dist = 100;
    /// Speed this frame (m/s).
    float BodySpeed = 0;
    Ref<Rigidbody> rbdy;
    /// The seated player's bot: the pilot step runs every frame toward ChaseTarget while the
    /// player's controls (which the bot sets) still drive.
    bool AutoDrive = false;
    /// Walk the route backwards.
    bool ReverseDest = false;
    /// Distance to the player's root, every frame.
    float PlayerDist = 0;
    Ref<Transform> ThePPos;
    /// The engine sound's maximum volume when the vehicle was created.
    float OrigiEngineVolume = 0;
    Ref<GameManagerFace> TheMan;
    /// The companion counts as at the passenger door inside this radius.
    float DoorDist = 2;
    /// Camera spot index of this vehicle.
    int WhichCam = 0;
    /// Offset and scale of the map pointer.
    Vector3 GpsDist{0, 0, 0};
    Vector3 GpsScale{1, 1, 1};
    bool IsPlane = false;
    /// Current aeroplane throttle, -1..1.
    float PlaneThrotle = 0;
    /// Smallest impact speed that causes damage (m/s).
    float MinDamageHealth = 20;
    /// The auto-shop repair cannot repeat before this game time.
    float adtime = 0;
    /// The trailer coupled to this vehicle, if any.
    Ref<GameObject> TheTrailer;
    Ref<MapIcon> TheIcon;
    /// The camera keeps off the trailer spot while a trailer is on.
    bool OverRideCargoFull = false;
    Ref<Transform> ShopCamPos;
    /// While carried, the carrier keeps this a second ahead; once it passes the joint goes.
    float DisengageTimestamp = 0;

    /// The per-frame step.
    void ManualUpdate() override;
    /// One AI driving step.
    void AIControl();
    /// Releases every carried vehicle.
    void DropLaggage();
    /// Back to full health.
    void HealMe();

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    // Components looked up once: the vehicle's kit does not change after it is built.
    struct Kit {
        bool found = false;
        Ref<WheelParticlesManager> dust;
        Ref<SafePositions> safe;
        Ref<VehicleNitro> nitro;
        Ref<AeroplaneController> aeroplane;
        Ref<AeroplaneUserControl2Axis> plane2;
        Ref<AeroplaneUserControl4Axis> plane4;
        Ref<PackCarAudio> audio;
        Ref<ArcadeCarController> arcade;
        Ref<HelicopterController> heli;
        Ref<BikeController> bike;
    };
    void FindKit();
    void UpdateCargoJoints();
    void UpdatePlaneInputs();
    void DriveByPlayerOrNobody();
    bool IsAircraft() const;
    Kit kit_;
};

}  // namespace isles
