/*
 * Builds working vehicles out of template objects by finding child markers by name, adding
 * components and filling in their values. The road car and aeroplane functions size wheels and
 * drive from the body's mass, then pass through ConfigureVehicleManager, which links seats, doors
 * and limb targets, and set health last. ConfigureAiRoute adds a pilot and a waypoint loop on top,
 * reusing a manager that is already there. A marker the template lacks leaves a null reference or
 * a built-in default instead of stopping the setup.
 */
#include "vehicles/VehicleSetup.h"

#include <algorithm>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Scene.h"
#include "aeroplane/AeroplaneController.h"
#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "aeroplane/AeroplaneUserControl4Axis.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/PackCarController.h"
#include "common/RayCast.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehicleEffectsSetup.h"
#include "vehicles/VehicleNitro.h"
#include "vehicles/Wheel.h"
#include "vehicles/pack/PackCarAudio.h"
#include "vehicles/pack/PackCarDamage.h"

namespace isles {
namespace {

GameObject* Marker(GameObject& parent, const std::string& name, Vector3 local) {
    GameObject* go = parent.scene().Create(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    return go;
}

// The wheel object is the collider's frame, so the visible parts move under a child of their own.
Transform* WheelVisual(WheelCollider& wheel) {
    Transform& t = wheel.transform();
    // An existing "Visual" child is returned as it is, so asking twice for the same wheel does not
    // nest its parts deeper.
    if (Transform* existing = t.Find("Visual")) return existing;
    // The child list is copied before "Visual" is created: the new object must not be moved under
    // itself, and moving the parts must not disturb the loop.
    std::vector<Transform*> parts = t.children();
    GameObject* visual = Marker(wheel.gameObject(), "Visual", {});
    for (Transform* p : parts) p->SetParent(&visual->transform(), true);
    return &visual->transform();
}

// Null when the child is missing or carries no wheel collider; callers have to allow for both.
WheelCollider* WheelNamed(GameObject& root, const char* name) {
    Transform* t = root.transform().Find(name);
    return t ? t->gameObject().GetComponent<WheelCollider>() : nullptr;
}

// A marker made by the template wins, and height is then ignored; otherwise one is created on the
// centre line at that height.
Transform* CentreOfMass(GameObject& root, float height) {
    Transform* t = root.transform().Find("CentreOfMass");
    return t ? t : &Marker(root, "CentreOfMass", {0, height, 0})->transform();
}

// Without a rigidbody 1000 is assumed, so the suspension and thrust sums still get a usable mass.
float BodyMass(GameObject& root) {
    const Rigidbody* body = root.GetComponent<Rigidbody>();
    return body ? body->mass : 1000.f;
}

// Suspension rates scale with the body the wheels carry, so light and heavy models bounce alike.
WheelSettings SprungWheels(float bodyMass) {
    WheelSettings w;
    w.suspensionDistance = 0.25f;
    // A 1200 kg body gets a spring of 30000 and a damper of 3000 on each wheel. Both grow in step
    // with mass, which keeps the damper at a tenth of the spring.
    w.suspensionSpring.spring = bodyMass * 25;
    w.suspensionSpring.damper = bodyMass * 2.5f;
    w.mass = 20;
    return w;
}

// Road tyres: firm grip up to a few degrees of slip, a gentle fall-off beyond, so a car holds
// its line, drifts when pushed and recovers.
WheelSettings RoadCarWheels(float bodyMass) {
    WheelSettings w = SprungWheels(bodyMass);
    w.forwardFriction = {0.25f, 1.15f, 0.8f, 0.8f, 1};
    w.sidewaysFriction = {0.18f, 1.1f, 0.5f, 0.85f, 1};
    return w;
}

// Landing gear: a high sideways peak keeps a plane straight on the runway; less forward grip than
// road tyres, as the propeller and not the wheels drives it.
WheelSettings LandingGearWheels(float bodyMass) {
    WheelSettings w = SprungWheels(bodyMass);
    w.forwardFriction = {0.4f, 1, 0.8f, 0.6f, 1};
    w.sidewaysFriction = {0.2f, 1.2f, 0.5f, 0.9f, 1};
    return w;
}

// Replaces the whole settings of every wheel collider found under root, so a change meant for one
// wheel has to come after this call.
void TuneWheels(GameObject& root, const WheelSettings& settings) {
    for (WheelCollider* w : root.GetComponentsInChildren<WheelCollider>(true)) w->settings = settings;
}

}  // namespace

VehicleManagerOld& ConfigureVehicleManager(GameObject& root) {
    // Reusing the manager and nitro lets this run again on a vehicle that is already set up, as
    // ConfigureAiRoute does, without adding a second of either. The marker references are simply
    // looked up again.
    VehicleManagerOld* m = root.GetComponent<VehicleManagerOld>();
    if (!m) m = root.AddComponent<VehicleManagerOld>();
    if (!root.GetComponent<VehicleNitro>()) root.AddComponent<VehicleNitro>();
    const Transform& t = root.transform();
    auto at = [&](const char* name) { return Ref<Transform>(t.Find(name)); };
    m->Seat = at("DriverSeat");
    m->LeftDoor = at("DriverExit");
    m->LHand = at("DriverLeftHand");
    m->RHand = at("DriverRightHand");
    m->LLeg = at("DriverLeftFoot");
    m->RLeg = at("DriverRightFoot");
    m->PSeat = at("PassengerSeat");
    // The shooting pose shares the passenger seat's marker.
    m->PShootSeat = at("PassengerSeat");
    m->RightDoor = at("PassengerExit");
    m->PLHand = at("PassengerLeftHand");
    m->PRHand = at("PassengerRightHand");
    m->PLLeg = at("PassengerLeftFoot");
    m->PRLeg = at("PassengerRightFoot");
    m->GrapplePoint = at("GrapplePointFront");
    m->GrapplePullPoint = at("GrapplePointBack");
    m->ShopCamPos = at("ShopCameraSpot");
    ConfigureVehicleEffects(root);
    return *m;
}

VehicleManagerOld& ConfigureRoadCar(GameObject& root, const CarSpec& spec) {
    WheelCollider* fl = WheelNamed(root, "WheelFL");
    WheelCollider* fr = WheelNamed(root, "WheelFR");
    WheelCollider* rl = WheelNamed(root, "WheelRL");
    WheelCollider* rr = WheelNamed(root, "WheelRR");
    WheelSettings tyres = RoadCarWheels(BodyMass(root));
    // Grip scales both directions alike, so a car with better tyres keeps the same balance between
    // pulling and cornering.
    tyres.forwardFriction.stiffness *= spec.tyreGrip;
    tyres.sidewaysFriction.stiffness *= spec.tyreGrip;
    TuneWheels(root, tyres);
    Transform* com = CentreOfMass(root, spec.centreOfMassHeight);
    if (spec.arcade) {
        auto* car = root.AddComponent<ArcadeCarController>();
        // Both lists are filled in the order front left, front right, rear left, rear right. A
        // missing wheel still adds an empty entry to each, so an index means the same wheel in
        // both.
        for (WheelCollider* w : {fl, fr, rl, rr}) {
            car->Wheels.emplace_back(w);
            car->WheelMeshes.emplace_back(w ? WheelVisual(*w) : nullptr);
        }
        car->MaxMotorTorque = spec.arcadeTorque;
        car->MaxSpeed = spec.arcadeMaxSpeed;
        car->CentreOfMass = com;
    } else {
        auto* car = root.AddComponent<PackCarController>();
        car->WheelFL = fl;
        car->WheelFR = fr;
        car->WheelRL = rl;
        car->WheelRR = rr;
        car->MeshFL = fl ? WheelVisual(*fl) : nullptr;
        car->MeshFR = fr ? WheelVisual(*fr) : nullptr;
        car->MeshRL = rl ? WheelVisual(*rl) : nullptr;
        car->MeshRR = rr ? WheelVisual(*rr) : nullptr;
        car->IdleRpm = spec.idleRpm;
        car->PeakTorque = spec.peakTorque;
        car->PeakTorqueRpm = spec.peakTorqueRpm;
        car->MaxRpm = spec.maxRpm;
        // With the default 6800 rpm limit the box shifts up at 6200, shortly before the engine
        // runs out of revs.
        car->ShiftUpRpm = spec.maxRpm - 600;
        // Down a gear once the engine would pull harder there.
        car->ShiftDownRpm = std::min(car->ShiftDownRpm, spec.peakTorqueRpm * 0.6f);
        // An empty list keeps the controller's own ratios.
        if (!spec.gearRatios.empty()) car->GearRatios = spec.gearRatios;
        car->FinalDrive = spec.finalDrive;
        car->DriveType = spec.drive;
        car->AirDrag = spec.airDrag;
        car->MaxBrakeTorque = spec.brakeTorque;
        car->CentreOfMass = com;
        root.AddComponent<PackCarDamage>();
    }
    root.AddComponent<PackCarAudio>()->Voice = spec.engineVoice;
    VehicleManagerOld& m = ConfigureVehicleManager(root);
    // Current and maximum health are set together, so the vehicle starts undamaged.
    m.MaxHealth = m.Health = spec.maxHealth;
    return m;
}

VehicleManagerOld& ConfigureAeroplane(GameObject& root, const PlaneSpec& spec) {
    Rigidbody* body = root.GetComponent<Rigidbody>();
    const float mass = BodyMass(root);
    auto* plane = root.AddComponent<AeroplaneController>();
    plane->MaxEnginePower = spec.thrustPerKg * mass;
    plane->LevelLiftSpeed = spec.levelLiftSpeed;
    // Drag sized so full throttle tops out at the top speed.
    const float top = spec.topSpeed > 0 ? spec.topSpeed : spec.levelLiftSpeed * 2;
    // Drag grows with the square of speed, so it equals full thrust at top. With the default
    // values and a 1000 kg body, 4500 N over 76 m/s squared gives about 0.78.
    plane->AirDrag = plane->MaxEnginePower / (top * top);
    if (spec.fourAxis)
        root.AddComponent<AeroplaneUserControl4Axis>();
    else
        root.AddComponent<AeroplaneUserControl2Axis>();
    const WheelSettings gear = LandingGearWheels(mass);
    for (const char* name : {"WheelNose", "WheelL", "WheelR"}) {
        WheelCollider* w = WheelNamed(root, name);
        // A plane may lack any of the three named wheels; those present are still set up.
        if (!w) continue;
        w->settings = gear;
        auto* wheel = w->gameObject().AddComponent<Wheel>();
        wheel->wheelC = w;
        wheel->IsPlaneWheel = true;
        // Only the nose wheel steers; the two side wheels just roll.
        wheel->IsSteerWheel = std::string(name) == "WheelNose";
    }
    if (body) body->angularDrag = 1.5f;
    root.AddComponent<PackCarAudio>()->Voice = spec.engineVoice;
    VehicleManagerOld& m = ConfigureVehicleManager(root);
    m.IsPlane = true;
    m.MaxHealth = m.Health = spec.maxHealth;
    return m;
}

void ConfigureTrailer(GameObject& root) {
    // Tyre friction stays at the WheelSettings defaults, as a trailer is towed and needs only the
    // suspension matched to its mass.
    TuneWheels(root, SprungWheels(BodyMass(root)));
    ConfigureTrailerKit(root);
}

VehicleManagerOld& ConfigureAiRoute(GameObject& car, const std::vector<Ref<Transform>>& route, Transform* agentParent) {
    VehicleManagerOld& m = ConfigureVehicleManager(car);
    AddAiPilot(m, agentParent);
    m.Destinations = route;
    // Wider than the manager's default of 5 m, so a car counts a waypoint as reached sooner and
    // turns toward the next one earlier.
    m.MinDist = 8;
    return m;
}

// Call once per vehicle: each call creates three new probe objects and a new pilot, and points the
// manager at those.
void AddAiPilot(VehicleManagerOld& m, Transform* agentParent) {
    GameObject& car = m.gameObject();
    Scene& scene = car.scene();
    Transform* front = car.transform().Find("RayFront");
    // Without a "RayFront" marker the probes start 2.5 m ahead and 0.6 m up. They sit side by side
    // at -0.7, 0 and 0.7 m from that point, covering about the width of a car, with the middle one
    // in FrontCheck.
    const Vector3 nose = front ? front->localPosition() : Vector3{0, 0.6f, 2.5f};
    const float spread[] = {0, -0.7f, 0.7f};
    Ref<RayCast>* probes[] = {&m.FrontCheck, &m.FrontCheck1, &m.FrontCheck2};
    for (int i = 0; i < 3; ++i) {
        GameObject* p = Marker(car, "FrontCheck" + std::to_string(i), nose + Vector3{spread[i], 0, 0});
        auto* ray = p->AddComponent<RayCast>();
        ray->Dist = 8;
        *probes[i] = ray;
    }
    // A spot already assigned is kept; otherwise the agent's start point is the car's own origin.
    if (!m.AgentPos) m.AgentPos = &Marker(car, "AgentPos", {0, 0, 0})->transform();
    GameObject* pilot = scene.Create(car.name + " Pilot", agentParent);
    // The pilot is not a child of the car, so it has to be placed at the car's position
    // explicitly.
    pilot->transform().SetPosition(car.transform().position());
    auto* agent = pilot->AddComponent<NavMeshAgent>();
    // The agent only plans: with both updates off it does not move or turn its own object, and the
    // manager can read a heading from it while the car's drive does the moving.
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->angularSpeed = 90;
    agent->speed = 12;
    // The agent starts disabled, so adding a pilot does not by itself set path-finding going.
    agent->SetEnabled(false);
    m.TheAgent = agent;
}

}  // namespace isles
