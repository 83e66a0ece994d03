/*
 * Runs a trailer's coupling and its repeating delivery job. ManualUpdate drives it: wheels, then
 * the cargo step, then the reach test against the player's vehicle, and last the L and K keys.
 * EngageTrailer relies on the Distance that update has just measured. Coupling is recorded on both
 * sides, in this trailer's TargetVehicle and the vehicle's TheTrailer, and the guards read both,
 * so they must change together. CargoManager pays, uncouples and asks AssignNewLoc for the next
 * job, and it shares the OnMission and ActiveCargo state of Shipment with other trailers.
 */
#include "vehicles/Trailer.h"

#include "common/CoinBalance.h"
#include "common/GameManagerFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "vehicles/CargoPointChoice.h"
#include "vehicles/Shipment.h"
#include "vehicles/SimpleRopeLineRenderPositioning.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/WheelParticlesManager.h"

namespace isles {
namespace {

// Gives one position per marker, in the same order, so an index chosen from the result also fits
// the marker list. An empty marker becomes a point about a billion metres away, far outside the
// default 10000 m band, instead of being dropped and shifting the later indices.
std::vector<Vector3> Positions(const std::vector<Ref<Transform>>& markers) {
    std::vector<Vector3> out;
    out.reserve(markers.size());
    for (const Ref<Transform>& m : markers) out.push_back(m ? m->position() : Vector3{1e9f, 1e9f, 1e9f});
    return out;
}

}  // namespace

void Trailer::Awake() {
    if (GameObject* gc = gameObject().scene().FindWithTag("GameController"))
        if ((TheMan = gc->GetComponent<GameManagerFace>())) TheMan->TheTrailerScript.Add(this);
}

void Trailer::Start() {
    // The scene is complete now: a trailer built before the GameController registers here, and
    // its pose is where the world put it.
    Scene& scene = gameObject().scene();
    GameObject* gc = scene.FindWithTag("GameController");
    if (!TheMan && gc)
        if ((TheMan = gc->GetComponent<GameManagerFace>())) TheMan->TheTrailerScript.Add(this);
    if (!ShipManager && gc) ShipManager = gc->GetComponent<Shipment>();
    if (GameObject* p = scene.FindWithTag("Player")) TheP = p->GetComponent<PlayerFace>();
    if (GameObject* cam = scene.FindWithTag("MainCamera")) Cam = &cam->transform();
    if (!TheJoint) TheJoint = gameObject().GetComponent<CharacterJoint>();
    StartPos = transform().position();
    StartRot = transform().eulerAngles();
    // Seeds the "last time" index at random, so trailers of one kind need not all begin from the
    // same history. Coffee trailers keep their declared value.
    if (const Shipment* ship = ShipManager.get()) {
        if (PetrolCargo)
            PrevRand = Random::Range(0, static_cast<int>(ship->PetrolFactoryLocs.size()));
        else if (!CoffeeCargo)
            PrevRand = Random::Range(0, static_cast<int>(ship->LumberLocations.size()));
    }
}

// Null while the player is on foot, so callers treat "no vehicle" and "not a managed vehicle"
// alike.
VehicleManagerOld* Trailer::PlayerVehicle() const {
    const PlayerFace* p = TheP.get();
    if (!p || !p->InVehicle || !p->TheVehicle) return nullptr;
    return p->TheVehicle->GetComponent<VehicleManagerOld>();
}

Vector3 Trailer::HitchPosition() const { return Hitch ? Hitch->position() : transform().position(); }

void Trailer::ManualUpdate() {
    if (WheelParticlesManager* dust = gameObject().GetComponentInChildren<WheelParticlesManager>(true)) dust->ManualUpdate();
    const float now = Time::time();
    // Wheels refresh at most once per 0.01 s of game time, however high the frame rate is.
    if (Times < now) {
        UpdateWheels();
        Times = now + 0.01f;
    }
    if (HasCargo)
        CargoManager();
    else
        ShowPriceSign(false);

    // DisengageTrailer only disconnects and disables the joint; the component is removed here.
    // After a delivery that happens in the same update, after the L key in the next one.
    if (TheJoint && !TheJoint->connectedBody) {
        gameObject().scene().Destroy(TheJoint.get());
        TheJoint = nullptr;
    }

    GameManagerFace* gm = TheMan.get();
    VehicleManagerOld* vehicle = PlayerVehicle();
    if (vehicle) {
        const Vector3 tow = vehicle->GrapplePullPoint ? vehicle->GrapplePullPoint->position() : vehicle->transform().position();
        Distance = Vector3::Distance(HitchPosition(), tow);
        if (gm) {
            // Within reach and uncoupled, the trailer offers itself as TrailerToBe: with MinDist
            // 5, a distance of 4.2 offers it and 5.3 withdraws it. It clears the slot only when
            // the slot holds this trailer, so one out of reach does not wipe a nearer one's offer.
            if (Distance <= MinDist && !TargetVehicle)
                gm->TrailerToBe = &gameObject();
            else if (gm->TrailerToBe.get() == &gameObject())
                gm->TrailerToBe = nullptr;
        }
    } else if (gm && gm->TrailerToBe.get() == &gameObject()) {
        gm->TrailerToBe = nullptr;
    }

    // L comes before K, so pressing both in one frame uncouples first and may then couple again,
    // reusing the disabled joint.
    if (Input::GetKeyDown(Key::L)) DisengageTrailer();
    if (Input::GetKeyDown(Key::K)) EngageTrailer();
}

void Trailer::UpdateWheels() {
    const GameManagerFace* gm = TheMan.get();
    const bool throttle = Input::GetAxis("Vertical") != 0 || (gm && gm->TouchY != 0);
    for (size_t i = 0; i < TheWheels.size(); ++i) {
        WheelCollider* wheel = TheWheels[i].get();
        if (!wheel) continue;
        // A touch of drive keeps the wheels from locking while they are towed.
        if (throttle) wheel->motorTorque = 0.1f;
        // Meshes are matched to colliders by index; a wheel past the end of VisualWheels still
        // gets its torque but moves no mesh.
        Transform* mesh = i < VisualWheels.size() ? VisualWheels[i].get() : nullptr;
        if (!mesh) continue;
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        mesh->SetPositionAndRotation(position, rotation);
    }
}

void Trailer::EngageTrailer() {
    VehicleManagerOld* vehicle = PlayerVehicle();
    // Both sides must be free: this trailer has no towing vehicle and the vehicle tows nothing.
    // With several trailers in reach, the first to handle the key takes the vehicle and the rest
    // stop here.
    if (!vehicle || Distance > MinDist || TargetVehicle || vehicle->TheTrailer) return;
    Rigidbody* towBody = vehicle->rbdy.get();
    if (!towBody) return;
    if (!TheJoint) {
        CharacterJoint* joint = gameObject().AddComponent<CharacterJoint>();
        joint->axis = {0, 1, 0};
        if (const CharacterJoint* t = TargetPropJoint.get()) {
            joint->lowTwistLimit = t->lowTwistLimit;
            joint->highTwistLimit = t->highTwistLimit;
            joint->swing1Limit = t->swing1Limit;
            joint->swing2Limit = t->swing2Limit;
        }
        TheJoint = joint;
    }
    CharacterJoint* joint = TheJoint.get();
    if (!joint->connectedBody) {
        // The colliders stay off while the trailer jumps to its new pose, where it may briefly
        // overlap the vehicle.
        if (Colliders) Colliders->SetActive(false);
        // The hitch goes onto the tow point, the trailer lined up behind the vehicle.
        const Transform& v = vehicle->transform();
        const Quaternion rotation = v.rotation();
        const Vector3 tow = vehicle->GrapplePullPoint ? vehicle->GrapplePullPoint->position() : v.position();
        const Vector3 hitchLocal = Hitch ? transform().InverseTransformPoint(Hitch->position()) : Vector3{};
        // Places the origin so that the hitch lands on the tow point. With no rotation, a hitch at
        // local (0, 0, 3) and a tow point at (10, 0, 20), the origin goes to (10, 0, 17).
        MoveTo(tow - rotation * hitchLocal, rotation);
        // The anchor is the same local hitch point, so after the move it coincides with the tow
        // point. Connect the body only after moving, or the joint would start with the old gap to
        // close.
        joint->anchor = hitchLocal;
        joint->connectedBody = towBody;
        joint->SetEnabled(true);
    }
    if (Colliders) Colliders->SetActive(true);
    vehicle->TheTrailer = &gameObject();
    TargetVehicle = &vehicle->gameObject();
    if (TheMan && TheMan->TrailerToBe.get() == &gameObject()) TheMan->TrailerToBe = nullptr;
    if (Chain) Chain->LineRenderStartTarget = vehicle->GrapplePullPoint;
}

void Trailer::DisengageTrailer() {
    if (CharacterJoint* joint = TheJoint.get()) {
        joint->connectedBody = nullptr;
        // Connected to nothing the joint would hold the trailer to the world until it is removed.
        joint->SetEnabled(false);
    }
    if (Colliders) Colliders->SetActive(true);
    // The vehicle's link is cleared only if it still names this trailer, so a trailer it has
    // coupled since stays attached.
    if (GameObject* v = TargetVehicle.get())
        if (VehicleManagerOld* m = v->GetComponent<VehicleManagerOld>(); m && m->TheTrailer.get() == &gameObject())
            m->TheTrailer = nullptr;
    TargetVehicle = nullptr;
    if (Chain) Chain->LineRenderStartTarget = nullptr;
}

// Teleports the trailer and stops it; otherwise the speed it had before the jump would carry it
// off its new spot.
void Trailer::MoveTo(Vector3 position, Quaternion rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) {
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
    }
}

void Trailer::CargoManager() {
    Shipment* ship = ShipManager.get();
    if (!CurrentTarget) AssignNewLoc();
    GameObject& self = gameObject();
    VehicleManagerOld* vehicle = PlayerVehicle();
    const bool towedByPlayer = vehicle && TargetVehicle && &vehicle->gameObject() == TargetVehicle.get();

    if (CurrentTarget) {
        TargetDist = Vector3::Distance(transform().position(), CurrentTarget->position());
        // Only a trailer towed by the vehicle the player sits in can deliver. The Price paid is
        // the one worked out in the previous update, because StartPos and CurrentTarget change in
        // AssignNewLoc. Uncoupling comes first, since AssignNewLoc teleports the trailer and a
        // live joint would pull on the vehicle.
        if (TargetDist < kDeliveryDist && towedByPlayer) {
            CoinBalance::Add(Mathf::RoundToInt(Price));
            DisengageTrailer();
            PrevTarget = CurrentTarget;
            prevRand2 = Rand2;
            AssignNewLoc();
            if (TheMan) TheMan->PlayPaymentSound();
        }
        // Pay is the straight line between pick-up and delivery, not the distance driven: 400 m at
        // 50 coins per metre gives 20,000.
        Price = Vector3::Distance(StartPos, CurrentTarget->position()) * MoneyMultiplier;
        if (PriceText) PriceText->text = Format::N0(static_cast<double>(Mathf::RoundToInt(Price)));
    }

    const Vector3 player = TheP ? TheP->transform().position() : transform().position();
    PlayerDist = Vector3::Distance(transform().position(), player);
    ShowPriceSign(PlayerDist < kSignDist && !(ship && ship->OnMission));

    if (!ship) return;
    // Tested again rather than reusing towedByPlayer, because a delivery above has cleared
    // TargetVehicle.
    const bool towed = vehicle && TargetVehicle && &vehicle->gameObject() == TargetVehicle.get();
    if (towed) {
        ship->OnMission = true;
        ship->ActiveCargo = &self;
    } else if (vehicle && vehicle->TheTrailer) {
        return;
    } else {
        if (ship->OnMission) {
            ship->OnMission = false;
            ship->DisableMap();
        }
        ship->ActiveCargo = nullptr;
    }
}

void Trailer::ShowPriceSign(bool on) {
    GameObject* sign = PriceDetailsDisplay.get();
    if (!sign) return;
    sign->SetActive(on);
    if (!on || !Cam) return;
    const Vector3 eye = Cam->position();
    // The look target takes the sign's own height, so the sign turns about the vertical only and
    // does not tilt towards the camera.
    sign->transform().LookAt({eye.x, sign->transform().position().y, eye.z});
    // The figure floats over the sign on the screen.
    const Camera* camera = Cam->gameObject().GetComponent<Camera>();
    Text* text = PriceText.get();
    if (!camera || !text) return;
    const Vector3 at = camera->WorldToViewportPoint(sign->transform().position());
    // A point behind the camera also projects to viewport coordinates; z > 0 keeps the text from
    // showing for it.
    text->SetEnabled(at.z > 0);
    if (RectTransform* rect = text->gameObject().GetComponent<RectTransform>()) {
        // Viewport coordinates run from 0 to 1 like anchors, so (0.5, 0.5) puts the text
        // mid-screen at any resolution. The zero offset keeps it exactly on that point.
        rect->anchorMin = rect->anchorMax = {at.x, at.y};
        rect->anchoredPosition = {};
    }
}

// Chooses both ends first and writes the job's state only once both are known to exist, so each
// early return leaves the current job as it was. On success the trailer itself is moved to the
// pick-up point.
void Trailer::AssignNewLoc() {
    const Shipment* ship = ShipManager.get();
    if (!ship) return;
    const std::vector<Ref<Transform>>& deliveries =
        PetrolCargo ? ship->AutoShopLocs : CoffeeCargo ? ship->CoffeeTargetLocs : ship->LumberLocations;
    const Vector3 player = TheP ? TheP->transform().position() : transform().position();
    const int delivery = ChooseCargoPoint(Positions(deliveries), Rand, {player, MinTransportDist, MaxTransportDist, PrevRand, -1});
    if (delivery < 0) return;
    int pickUp = -1;
    const std::vector<Ref<Transform>>* pickUps = nullptr;
    if (CoffeeCargo) {
        pickUps = &ship->CoffeeFactoryLocs;
        pickUp = pickUps->empty() ? -1 : 0;
    } else {
        pickUps = PetrolCargo ? &ship->PetrolFactoryLocs : &ship->LumberLocations;
        // Lumber takes both ends from one list, so the delivery index is handed over with the
        // pick-up choice. Petrol has separate lists, where equal indices mean different places,
        // and passes -1.
        const int sameYard = PetrolCargo ? -1 : delivery;
        pickUp = ChooseCargoPoint(Positions(*pickUps), Rand2, {player, 0, MaxTransportDist, prevRand2, sameYard});
    }
    if (pickUp < 0 || !(*pickUps)[static_cast<size_t>(pickUp)] || !deliveries[static_cast<size_t>(delivery)]) return;
    Rand = PrevRand = delivery;
    CurrentTarget = deliveries[static_cast<size_t>(delivery)];
    Rand2 = prevRand2 = pickUp;
    Transform* start = (*pickUps)[static_cast<size_t>(pickUp)].get();
    MoveTo(start->position(), start->rotation());
    StartPos = start->position();
    StartTarget = start;
}

void Trailer::DeclareFields(FieldRegistry& f) {
    f.Field("MoneyMultiplier", MoneyMultiplier);
    f.Field("MinDist", MinDist);
    f.Field("trailerpos", trailerpos);
    f.Field("HasCargo", HasCargo);
    f.Field("PetrolCargo", PetrolCargo);
    f.Field("CoffeeCargo", CoffeeCargo);
    f.Field("MinTransportDist", MinTransportDist);
    f.Field("MaxTransportDist", MaxTransportDist);
    f.Field("Price", Price);
    f.Field("Rand", Rand);
    f.Field("PrevRand", PrevRand);
    f.Field("Rand2", Rand2);
    f.Field("prevRand2", prevRand2);
}

}  // namespace isles
