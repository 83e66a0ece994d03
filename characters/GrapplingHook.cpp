/*
 * Turns a press on a tappable object into a hook, then pulls the player's vehicle or the tapped
 * prop while it holds. DispatchTap reaches GrappleDetect::Tap, which places TargetPos, calls
 * RayToTarget and then records what is pulled. Whether the hook is set is held only in TargetPos
 * being active. Update then runs either Hooked, which applies force and places the rope, or
 * Released, which clears the hold, so a hook fired without a vehicle is dropped in the same
 * Update.
 */
#include "characters/GrapplingHook.h"

#include "characters/GrappleDetect.h"
#include "characters/Player.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

// Prop pulls: a prop at most this much heavier than the vehicle is dragged to it (kg).
constexpr float kLiftableExcess = 1000;
constexpr float kPropPull = 50, kVehicleReaction = 10, kHeavyPull = 10;

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Prefers the body the vehicle manager names, then one on the object, then one above it; null when
// none exists.
Rigidbody* BodyOf(GameObject& go) {
    if (auto* vm = go.GetComponent<VehicleManagerOld>(); vm && vm->rbdy) return vm->rbdy.get();
    if (Rigidbody* rb = go.GetComponent<Rigidbody>()) return rb;
    return go.GetComponentInParent<Rigidbody>();
}

}  // namespace

void GrapplingHook::Awake() { FindPartners(); }

void GrapplingHook::DeclareFields(FieldRegistry& f) {
    f.Field("TheForce", TheForce);
    f.Field("DistDiff", DistDiff);
    f.Field("IsObjectPull", IsObjectPull);
    f.ReadOnly("IsSet", [this] { return FieldValue(IsSet()); });
    f.ReadOnly("Hooked", [this] { return FieldValue(hooked_); });
}

// Fills only the references still unset, player first because the camera is taken from it.
void GrapplingHook::FindPartners() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<Player>();
    if (!TheCam && TheP) TheCam = TheP->TheCam;
    if (!TheMan) TheMan = GameManagerFace::Find();
}

bool GrapplingHook::IsSet() const { return TargetPos && TargetPos->gameObject().activeSelf(); }

VehicleManagerOld* GrapplingHook::PlayerVehicle() const {
    GameObject* v = TheP ? TheP->TheVehicle.get() : nullptr;
    return v ? v->GetComponent<VehicleManagerOld>() : nullptr;
}

// The player's vehicle counts during a prop pull too, since the rope can pull back on it.
bool GrapplingHook::IsPulling(const GameObject& object) const {
    if (!hooked_) return false;
    const VehicleManagerOld* vehicle = PlayerVehicle();
    if (vehicle && &vehicle->gameObject() == &object) return true;
    return IsObjectPull && TheObjectPull.get() == &object;
}

void GrapplingHook::RayToTarget() {
    if (!TargetPos || !RayObj) return;
    RayObj->LookAt(TargetPos->position());
    RaycastHit hit;
    // The target's old position only gives the aim; the hit point replaces it, and a miss
    // deactivates the target, which unsets the hook.
    const bool found = Physics::Raycast(RayObj->position(), RayObj->forward(), hit, kRayLength,
                                        Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    if (found) TargetPos->SetPosition(hit.point);
    TargetPos->gameObject().SetActive(found);
}

// The engine's pointer-down-on-collider event: a fresh press outside the HUD, cast from the
// main camera, goes to the tappable object it lands on.
void GrapplingHook::DispatchTap() {
    Vector2 screen;
    bool pressed = Input::GetMouseButtonDown(0);
    if (pressed) screen = Input::mousePosition();
    // Touches are read only when no mouse press was found, and the first one that began wins.
    for (int i = 0; !pressed && i < Input::touchCount(); ++i)
        if (const Touch& t = Input::GetTouch(i); t.phase == TouchPhase::Began) {
            pressed = true;
            screen = t.position;
        }
    if (!pressed || UiSystem::PointerOverUI(screen)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore) || !hit.collider)
        return;
    if (auto* detect = hit.collider->gameObject().GetComponentInParent<GrappleDetect>()) detect->Tap(screen);
}

void GrapplingHook::Update() {
    if (!TheP || !TheMan) FindPartners();
    // Taps go before the check below, so a new hook starts pulling in the same Update.
    DispatchTap();
    if (RayObj && TheCam) RayObj->SetPosition(TheCam->position());
    VehicleManagerOld* vehicle = PlayerVehicle();
    if (vehicle && IsSet() && TheMan && TheMan->IsGrapple)
        Hooked(*vehicle);
    else
        Released();
}

void GrapplingHook::Hooked(VehicleManagerOld& vehicle) {
    GameObject* prop = TheObjectPull.get();
    if (IsObjectPull && !prop) {
        // The held prop is gone: nothing is left to pull.
        Released();
        return;
    }
    hooked_ = true;
    const Vector3 at = vehicle.transform().position();
    DistDiff = Vector3::Distance(at, TargetPos->position());
    // Forward now runs from the hook to the vehicle, and ApplyForce takes its direction from it,
    // so this must precede the force.
    TargetPos->LookAt(at);
    if (IsObjectPull) {
        if (RopeEnd1) RopeEnd1->SetPosition(vehicle.GrapplePullPoint ? vehicle.GrapplePullPoint->position() : at);
        Rigidbody* body = BodyOf(*prop);
        if (DistDiff > 0 && body) ApplyForce(*body);
        const auto* detect = prop->GetComponent<GrappleDetect>();
        // The target moves with the prop, so the next distance and direction start from the prop's
        // current place.
        TargetPos->SetPosition(detect ? detect->PullPosition() : prop->transform().position());
        SetShown(ChainPull, true);
    } else {
        if (Rigidbody* body = BodyOf(vehicle.gameObject())) ApplyForce(*body);
        SetShown(ChainPull, false);
        if (RopeEnd1) RopeEnd1->SetPosition(vehicle.GrapplePoint ? vehicle.GrapplePoint->position() : at);
    }
    if (StartPos) StartPos->transform().SetPosition(at);
    if (EndPoint) EndPoint->SetPosition(at);
    SetShown(TheChain, true);
    if (RopeStart) RopeStart->SetPosition(TargetPos->position());
    if (RopeEnd) RopeEnd->SetPosition(at);
}

// Runs in each Update without a pull, so repeating it must be harmless. IsObjectPull keeps its
// value here; Tap writes it anew.
void GrapplingHook::Released() {
    hooked_ = false;
    TheObjectPull = nullptr;
    SetShown(ChainPull, false);
    SetShown(TheChain, false);
    if (TargetPos && TargetPos->gameObject().activeSelf()) TargetPos->gameObject().SetActive(false);
}

// The force points are world positions already and are used as they are.
void GrapplingHook::ApplyForce(Rigidbody& body) {
    VehicleManagerOld* vehicle = PlayerVehicle();
    if (!vehicle || !TargetPos) return;
    const Vector3 f = TargetPos->forward();
    // Pull grows with rope length: 20 m at a 0.02 s frame gives 0.4.
    const float scale = DistDiff * Time::deltaTime();
    if (!IsObjectPull) {
        const auto* detect = vehicle->gameObject().GetComponent<GrappleDetect>();
        const float multiplier = detect ? detect->GrappleForceMultiplier : 1.f;
        const Vector3 point = vehicle->GrapplePoint ? vehicle->GrapplePoint->position() : vehicle->transform().position();
        body.AddForceAtPosition(f * (multiplier * TheForce * scale), point);
        return;
    }
    GameObject* prop = TheObjectPull.get();
    Rigidbody* car = BodyOf(vehicle->gameObject());
    if (!prop || !car) return;
    const auto* detect = prop->GetComponent<GrappleDetect>();
    const Vector3 pp = detect ? detect->PullPosition() : prop->transform().position();
    const Vector3 pv = vehicle->GrapplePullPoint ? vehicle->GrapplePullPoint->position() : vehicle->transform().position();
    const float mp = body.mass, mv = car->mass;
    // With a 1500 kg vehicle, a 2000 kg prop is 500 over and is dragged, while the vehicle is
    // drawn toward it: at scale 0.4, 40000 on the prop and 8000 back. A 400 kg prop is 1100
    // lighter, so the vehicle gets no reaction. A 3000 kg prop is 1500 over and takes the other
    // branch.
    if (mp - mv < kLiftableExcess) {
        body.AddForceAtPosition(f * (mp * kPropPull * scale), pp);
        if (!(mv - mp > kLiftableExcess)) car->AddForceAtPosition(f * (mp * -kVehicleReaction * scale), pv);
    } else {
        // Equal and opposite forces sized by the vehicle's mass: 1500 kg at scale 0.4 gives 6000
        // each, so the lighter vehicle gains more speed.
        car->AddForceAtPosition(f * (mv * -kHeavyPull * scale), pv);
        body.AddForceAtPosition(f * (mv * kHeavyPull * scale), pp);
    }
}

}  // namespace isles
