/*
 * Updates a vehicle whether the player, an NPC or nobody drives it. ManualUpdate first steps the
 * cached helper components, cargo joints and plane inputs, then chooses by AIDriver: AIControl
 * follows waypoints or a chase target, while DriveByPlayerOrNobody passes on the player's input or
 * parks the vehicle. Cargo involves two instances: the carrier lists bodies in CollBody and keeps
 * renewing each cargo's DisengageTimestamp, and the cargo removes its own joint once that time has
 * passed. Because of this, both must go on being updated.
 */
#include "vehicles/VehicleManagerOld.h"

#include <algorithm>
#include <cmath>

#include "common/GameManagerFace.h"
#include "common/NPCFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Joystick.h"
#include "helicopter/HelicopterController.h"
#include "aeroplane/AeroplaneController.h"
#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "aeroplane/AeroplaneUserControl4Axis.h"
#include "aeroplane/KeyboardFlight.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/BikeController.h"
#include "common/RayCast.h"
#include "vehicles/WheelParticlesManager.h"
#include "vehicles/pack/PackCarAudio.h"
#include "vehicles/SafePositions.h"
#include "vehicles/VehicleNitro.h"

namespace isles {

void VehicleManagerOld::Awake() {
    Health = MaxHealth;
    rbdy = gameObject().GetComponent<Rigidbody>();
    // A start value beyond the 20 m braking range, so an AI vehicle is not slowed before AIControl
    // has measured a real distance.
    Dist = 100;
    Scene& scene = gameObject().scene();
    if (GameObject* p = scene.FindWithTag("Player")) ThePPos = p->transform().root();
    TheMan = GameManagerFace::Find();
    // Kept because ManualUpdate overwrites MaxVolume with 0 whenever nobody drives.
    if (PackCarAudio* audio = gameObject().GetComponent<PackCarAudio>()) OrigiEngineVolume = audio->MaxVolume;
    if (GameManagerFace* gm = TheMan.get()) gm->TheVehScript.Add(this);
}

void VehicleManagerOld::Start() {
    // A vehicle built before the GameController registers once the scene is complete.
    if (!TheMan)
        if ((TheMan = GameManagerFace::Find())) TheMan->TheVehScript.Add(this);
    if (!ThePPos)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) ThePPos = p->transform().root();
    FindKit();
}

// Looks the components up once, so the update need not search for them. ManualUpdate calls it too
// if it runs before Start. A component added later is not noticed, and IsAircraft is false until
// this has run.
void VehicleManagerOld::FindKit() {
    GameObject& go = gameObject();
    kit_.found = true;
    kit_.dust = go.GetComponentInChildren<WheelParticlesManager>(true);
    kit_.safe = go.GetComponentInChildren<SafePositions>(true);
    kit_.nitro = go.GetComponent<VehicleNitro>();
    kit_.aeroplane = go.GetComponent<AeroplaneController>();
    kit_.plane2 = go.GetComponent<AeroplaneUserControl2Axis>();
    kit_.plane4 = go.GetComponent<AeroplaneUserControl4Axis>();
    kit_.audio = go.GetComponent<PackCarAudio>();
    kit_.arcade = go.GetComponent<ArcadeCarController>();
    kit_.heli = go.GetComponent<HelicopterController>();
    kit_.bike = go.GetComponent<BikeController>();
}

bool VehicleManagerOld::IsAircraft() const { return kit_.heli || kit_.aeroplane; }

void VehicleManagerOld::ManualUpdate() {
    if (!kit_.found) FindKit();
    if (kit_.dust) kit_.dust->ManualUpdate();
    if (kit_.safe) kit_.safe->ManualUpdate();
    if (kit_.nitro) kit_.nitro->ManualUpdate();
    UpdateCargoJoints();
    UpdatePlaneInputs();
    if (ThePPos) PlayerDist = Vector3::Distance(transform().position(), ThePPos->position());

    const bool driven = TheP || AIDriver;
    if (PackCarAudio* audio = kit_.audio.get()) audio->MaxVolume = driven ? OrigiEngineVolume : 0.f;
    if (driven && kit_.aeroplane && TheMan) kit_.aeroplane->Reverse = TheMan->Reverse;

    Rigidbody* body = rbdy.get();
    BodySpeed = body ? body->speed() : 0.f;
    if (AIDriver) {
        IsAi = true;
        if (TheAgent) TheAgent->SetEnabled(true);
        // High drag serves as the AI's brake near its target: at 15 m and speed 8 it is 2.5, but
        // once the speed is down to 5 it returns to 0.02, so the vehicle can still creep up to the
        // point.
        if (body) body->drag = (Dist < 20 && BodySpeed > 5) ? 2.5f : 0.02f;
    } else {
        IsAi = false;
        if (body) body->drag = 0.02f;
    }
    if (IsAi) {
        if (AIDriver)
            AIControl();
        else
            IsAi = false;
    } else {
        DriveByPlayerOrNobody();
        // With AutoDrive the player's vehicle gets both steps. AIDriver has just been cleared, so
        // AIControl moves the agent and waypoints but leaves the car's throttle to the player.
        if (AutoDrive && TheP) AIControl();
    }
}

void VehicleManagerOld::UpdateCargoJoints() {
    GameObject& go = gameObject();
    Scene& scene = go.scene();
    const float now = Time::time();
    if (!TheP) {
        // With no player aboard, this vehicle may be someone's cargo. A carrier sets the timestamp
        // to now + 1 in each update, so it runs out only when the carrier stops, for instance
        // because its pilot has left. Jump releases at once.
        if (DisengageTimestamp < now || Input::GetButtonDown("Jump"))
            if (FixedJoint* own = go.GetComponent<FixedJoint>()) scene.Destroy(own);
        return;
    }
    // Bodies destroyed while carried leave the list before any joint is made.
    std::erase_if(CollBody, [](const Ref<Rigidbody>& b) { return !b; });
    for (const Ref<Rigidbody>& ref : CollBody) {
        GameObject& cargo = ref->gameObject();
        if (VehicleManagerOld* carried = cargo.GetComponentInParent<VehicleManagerOld>()) carried->DisengageTimestamp = now + 1;
        // The joint sits on the cargo and points to the carrier. One that exists already is kept,
        // so nothing is rebuilt from frame to frame.
        if (!cargo.GetComponent<FixedJoint>()) cargo.AddComponent<FixedJoint>()->connectedBody = rbdy;
    }
    // The vehicle the player is in must move freely, so boarding a carried vehicle breaks its own
    // joint.
    if (FixedJoint* own = go.GetComponent<FixedJoint>()) scene.Destroy(own);
}

// Works out one set of inputs and gives it to whichever plane controls are present. Without a
// pilot the throttle is 0 with air brakes on.
void VehicleManagerOld::UpdatePlaneInputs() {
    if (!IsPlane || (!kit_.plane2 && !kit_.plane4)) return;
    float throttle, roll = 0, pitch = 0;
    bool airBrakes;
    GameManagerFace* gm = TheMan.get();
    if (!TheP) {
        throttle = 0;
        airBrakes = true;
    } else {
        if (Health > 0) {
            // Without a slider the last PlaneThrotle is kept, so the throttle holds its setting.
            PlaneThrotle = gm && gm->PlaneEngineSlider ? gm->PlaneEngineSlider->value() : PlaneThrotle;
            airBrakes = gm && gm->HandBrake;
        } else {
            // A plane with no health left is forced to -1, and the slider is moved too, so the
            // display agrees and the old setting does not come back after a repair.
            if (gm && gm->PlaneEngineSlider) gm->PlaneEngineSlider->SetValue(-1);
            PlaneThrotle = -1;
            airBrakes = false;
        }
        throttle = PlaneThrotle;
        const Joystick* stick = gm && gm->IsAndroid && gm->PlaneDirections ? gm->PlaneDirections->GetComponentInChildren<Joystick>(true) : nullptr;
        if (gm && gm->IsAndroid) {
            const Vector2 v = stick ? stick->inputVector() : Vector2{};
            roll = v.x;
            pitch = v.y;
        } else if (const AeroplaneController* flight = gameObject().GetComponent<AeroplaneController>()) {
            // Nose angle above the horizon from the height of the forward vector: 0.5 gives 30
            // degrees. The clamp matters because rounding can push the value just past 1, where
            // asin returns NaN.
            const float nose = std::asin(Mathf::Clamp(transform().forward().y, -1.f, 1.f)) * Rad2Deg;
            roll = KeyboardFlight::Roll(Input::GetAxis("Horizontal"), flight->RollAngle);
            pitch = KeyboardFlight::Pitch(Input::GetAxis("Vertical"), nose);
        } else {
            roll = Input::GetAxis("Horizontal");
            pitch = Input::GetAxis("Vertical");
        }
    }
    if (AeroplaneUserControl2Axis* c = kit_.plane2.get()) {
        c->Throttle = throttle;
        c->AirBrakes = airBrakes;
        c->Roll = roll;
        c->Pitch = pitch;
    }
    if (AeroplaneUserControl4Axis* c = kit_.plane4.get()) {
        c->Throttle = throttle;
        c->AirBrakes = airBrakes;
        c->Roll = roll;
        c->Pitch = pitch;
    }
}

void VehicleManagerOld::DriveByPlayerOrNobody() {
    // Under AutoDrive, AIControl heads for ChaseTarget instead of the waypoints.
    ChaseCar = AutoDrive;
    if (TheAgent) TheAgent->SetEnabled(AutoDrive && TheP);
    AIDriver = nullptr;
    if (HelicopterController* heli = kit_.heli.get()) {
        heli->HasDriver = static_cast<bool>(TheP);
        if (Rigidbody* body = rbdy.get()) {
            // Replaces the 0.02 drag that ManualUpdate set just before, so this must stay after
            // it.
            body->drag = TheP ? 1.f : 0.f;
            body->angularDrag = TheP ? 2.f : 0.f;
        }
    }
    if (ArcadeCarController* car = kit_.arcade.get()) {
        if (const PlayerFace* p = TheP.get()) {
            car->IsPlayer = true;
            car->HandBrake = false;
            car->Throttle = p->V;
            car->Steering = p->H;
        } else {
            // An empty car is held by its hand brake. Throttle and steering keep their last
            // values, which take effect again only once they are rewritten or the car is driven.
            car->HandBrake = true;
            car->IsPlayer = false;
        }
    }
    // A bike with no health left does not respond even with the player on it.
    if (BikeController* bike = kit_.bike.get()) bike->PlayerOn = TheP && Health > 0;
}

void VehicleManagerOld::AIControl() {
    NPCFace* driver = AIDriver.get();
    if (!driver && !AutoDrive) {
        IsAi = false;
        return;
    }
    if (driver && !driver->AICar) {
        driver->EnterVehicle = true;
        driver->AICar = &gameObject();
    }
    if (TheP) IsAi = false;
    for (RayCast* probe : {FrontCheck.get(), FrontCheck1.get(), FrontCheck2.get()})
        if (probe) probe->Check();
    // Means only that some front probe sees an obstacle. The car then drops from full to half
    // throttle; it is not put into reverse here.
    IsReverse = (FrontCheck && FrontCheck->HasHit) || (FrontCheck1 && FrontCheck1->HasHit) || (FrontCheck2 && FrontCheck2->HasHit);
    if (ArcadeCarController* car = driver ? kit_.arcade.get() : nullptr) {
        car->Throttle = IsReverse ? 0.5f : 1.f;
        car->IsPlayer = true;
        car->HandBrake = false;
    }
    // An index outside the list, or an empty list, gives no waypoint, and the vehicle then has no
    // target unless it is chasing.
    Transform* waypoint = WhichDest >= 0 && static_cast<size_t>(WhichDest) < Destinations.size() ? Destinations[size_t(WhichDest)].get() : nullptr;
    Transform* target = ChaseCar ? ChaseTarget.get() : waypoint;
    if (NavMeshAgent* agent = TheAgent.get()) {
        // The agent is set back to AgentPos at each call, so its path starts there and it cannot
        // run ahead of the vehicle.
        if (AgentPos) agent->transform().SetPosition(AgentPos->position());
        // Moving the agent replans its path; a new plan is only needed for a new target.
        if (target && (!agent->hasPath() || Vector3::Distance(agent->destination(), target->position()) > 0.5f))
            agent->SetDestination(target->position());
    }
    const Vector3 here = transform().position();
    // Read by the drag choice in the next ManualUpdate; without a target the last distance stays.
    if (target) Dist = Vector3::Distance(here, target->position());
    if (waypoint && Vector3::Distance(here, waypoint->position()) < MinDist) {
        const int count = static_cast<int>(Destinations.size());
        // Steps through the list in a loop: with four points, 3 is followed by 0 going forward,
        // and 0 by 3 in reverse.
        WhichDest = ReverseDest ? (WhichDest - 1 < 0 ? count - 1 : WhichDest - 1) : (WhichDest + 1 >= count ? 0 : WhichDest + 1);
    }
}

// Releases the cargo at once. The joint is destroyed here, and the zero timestamp lets the cargo
// drop any joint by itself as well. The one-second cooldown gives it time to fall clear before
// OnCollisionStay may list it again.
void VehicleManagerOld::DropLaggage() {
    FixedJointCooltime = Time::time() + 1;
    Scene& scene = gameObject().scene();
    for (const Ref<Rigidbody>& ref : CollBody) {
        if (!ref) continue;
        GameObject& cargo = ref->gameObject();
        if (VehicleManagerOld* carried = cargo.GetComponentInParent<VehicleManagerOld>()) carried->DisengageTimestamp = 0;
        if (FixedJoint* joint = cargo.GetComponent<FixedJoint>()) scene.Destroy(joint);
    }
    CollBody.clear();
}

void VehicleManagerOld::HealMe() { Health = MaxHealth; }

void VehicleManagerOld::DeclareFields(FieldRegistry& f) {
    f.Field("Health", Health);
    f.Field("MaxHealth", MaxHealth);
    f.Field("WhichDest", WhichDest);
    f.Field("IsAi", IsAi);
    f.Field("IsReverse", IsReverse);
    f.Field("AutoDrive", AutoDrive);
    f.Field("BodySpeed", BodySpeed);
    f.Field("PlayerDist", PlayerDist);
    f.Field("PlaneThrotle", PlaneThrotle);
    // Computed at each read from TheP and CollBody, so these two cannot be set through the
    // registry.
    f.ReadOnly("Driven", [this] { return FieldValue(static_cast<bool>(TheP)); });
    f.ReadOnly("Carried", [this] { return FieldValue(static_cast<int>(CollBody.size())); });
}

}  // namespace isles
