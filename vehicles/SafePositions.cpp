/*
 * Decides on each pass whether a vehicle's pose is worth remembering or whether it must be
 * returned to the remembered one. ManualUpdate first lets ChallengeContext set the height limits,
 * then runs the rule of each kind the object belongs to. The rules share one deadline, timestamp:
 * a good spot or mere height above water pushes it forward, and a fall clears it. Once it has
 * passed and the vehicle is deep enough, PutBack moves and freezes the body, and Unfreeze releases
 * it on a later pass.
 */
#include "vehicles/SafePositions.h"

#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "aeroplane/AeroplaneUserControl4Axis.h"
#include "common/GameManagerFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "helicopter/HelicopterController.h"
#include "vehicles/BikeController.h"
#include "vehicles/CustomCar.h"
#include "vehicles/GrapplingHookFace.h"
#include "vehicles/PackCarController.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"

namespace isles {

// ManualUpdate calls this too if it runs first; the flag keeps a second call from overwriting a
// good spot saved since.
void SafePositions::Start() {
    // The start pose is the first good spot: a vehicle never judged good is not put back at
    // the origin. The grace time is left alone.
    if (!startRemembered_) {
        LastGoodPos = transform().position();
        SafeRot = transform().eulerAngles();
        startRemembered_ = true;
    }
    if (!TheMan) TheMan = GameManagerFace::Find();
}

// The lookup happens once and is cached, so a component added to the object afterwards does not
// change which rules run.
void SafePositions::FindKinds() {
    GameObject& go = gameObject();
    kinds_.found = true;
    kinds_.body = go.GetComponent<Rigidbody>();
    kinds_.manager = go.GetComponent<VehicleManagerOld>();
    kinds_.trailer = go.GetComponent<Trailer>();
    kinds_.wheels.clear();
    for (WheelCollider* w : go.GetComponentsInChildren<WheelCollider>(true)) kinds_.wheels.emplace_back(w);
    if (const GameObject* p = go.scene().FindWithTag("Player")) kinds_.player = p->GetComponent<PlayerFace>();
    // A pack car that also has a Floater does not count as a pack car, and gets the car rule only
    // if it has a CustomCar as well.
    kinds_.pack = go.GetComponent<PackCarController>() && !go.GetComponent<Floater>();
    kinds_.car = kinds_.pack || go.GetComponent<CustomCar>();
    kinds_.bike = go.GetComponent<BikeController>();
    kinds_.aircraft = go.GetComponent<AeroplaneUserControl4Axis>() || go.GetComponent<AeroplaneUserControl2Axis>() ||
                      go.GetComponent<HelicopterController>();
}

void SafePositions::ManualUpdate() {
    if (!startRemembered_) Start();
    if (!kinds_.found) FindKinds();
    if (!TheMan) TheMan = GameManagerFace::Find();
    const float now = Time::time();
    // Must come before the rules, which compare the height with the limits set here.
    ChallengeContext();
    const float y = transform().position().y;
    if (kinds_.car) CarRule(y, now);
    if (kinds_.bike) BikeRule(y, now);
    if (kinds_.aircraft) AircraftRule(y, now);
    if (kinds_.trailer) TrailerRule(y, now);
}

void SafePositions::ChallengeContext() {
    GameManagerFace* gm = TheMan.get();
    float floor = 0;
    Vector3 start;
    if (gm && IsPlayerVehicle() && gm->RunningChallengeCourse(floor, start)) {
        // Both limits become the floor, so dropping below it counts as a fall and no grace time is
        // left. With a floor at 50 m, a bike at 47.9 m is put back in the same pass.
        MinHeight = WaterLevel = floor;
        // A spot below the course floor would count as under water again: with a floor at 50 m, a
        // spot at 3 m is replaced by the course start, one at 52 m is kept.
        if (floor > LastGoodPos.y) LastGoodPos = start;
        return;
    }
    Vector3 entry;
    // A water level still above the sea means the previous pass was on a raised course. This test
    // has to precede the reset below, which erases that sign.
    if (WaterLevel > kSeaLevel && gm && gm->PendingChallengeEntry(entry)) LastGoodPos = entry;
    MinHeight = kFallHeight;
    WaterLevel = kSeaLevel;
}

void SafePositions::CarRule(float y, float now) {
    // Only the judging of the spot is limited to once every two seconds; the release and the
    // put-back below are tested on each pass.
    if (CheckTimestamp < now) {
        CheckTimestamp = now + kCarCheckInterval;
        const bool good = y > WaterLevel && AllWheelsGrounded() && !BadZone && (!kinds_.pack || gameObject().activeInHierarchy());
        if (good) {
            Remember();
        } else if (y > WaterLevel) {
            // Only airborne or stuck: the grace time waits.
            timestamp = now + WaitTime;
        } else {
            // A car without a driver does not wait for the grace time; it goes back at the first
            // check that finds it under water.
            if (!Driven() && !GrapplePulling()) PutBack();
            if (y < MinHeight) Fallen();
        }
    }
    Unfreeze(y);
    // With the default 10 s, a car last judged good at t = 100 gets the deadline 110. If it sinks
    // before the next check, it goes back after 110, once it is more than 2 m under.
    if (y < WaterLevel - kPutBackDepth && now > timestamp && Driven() && !GrapplePulling()) PutBack();
}

void SafePositions::BikeRule(float y, float now) {
    if (y > WaterLevel && AllWheelsGrounded() && !BadZone)
        Remember();
    else if (y > WaterLevel)
        timestamp = now + WaitTime;
    else if (y < MinHeight)
        Fallen();
    // y was read at the start of the pass, so a bike put back below stays frozen at least until
    // the next pass.
    Unfreeze(y);
    if (y < WaterLevel - kPutBackDepth && now > timestamp) PutBack();
}

// Wheel contact and bad zones play no part in this rule; height alone decides.
void SafePositions::AircraftRule(float y, float now) {
    // Flying counts as good.
    if (y > 1) {
        Remember();
        return;
    }
    if (y > WaterLevel)
        timestamp = now + WaitTime;
    else if (y < MinHeight)
        Fallen();
    Unfreeze(y);
    if (y < WaterLevel - kPutBackDepth && now > timestamp) PutBack();
}

// Judges and puts back against the fixed sea level, not the challenge floor. A trailer held by its
// joint is not put back by this rule; PutBack on the towing vehicle uncouples it first.
void SafePositions::TrailerRule(float y, float now) {
    const bool held = HeldByJoint();
    if (y > kSeaLevel && AllWheelsGrounded())
        Remember();
    else if (y > kSeaLevel)
        timestamp = now + WaitTime;
    else if (y < kFallHeight && !held)
        Fallen();
    Unfreeze(y);
    if (y < kSeaLevel - kPutBackDepth && now > timestamp && !held) PutBack();
}

// Moves nothing itself: it picks the destination and clears the deadline, so that the put-back
// test in the calling rule no longer waits. In a challenge the last good spot stays the
// destination.
void SafePositions::Fallen() {
    GameManagerFace* gm = TheMan.get();
    if (!(gm && gm->InChallenge) && SafePoint) {
        LastGoodPos = SafePoint->position();
        SafeRot = SafePoint->eulerAngles();
    }
    timestamp = 0;
}

void SafePositions::Remember() {
    LastGoodPos = transform().position();
    SafeRot = transform().eulerAngles();
    timestamp = Time::time() + WaitTime;
}

void SafePositions::PutBack() {
    // PutBack is public and may be called before the first pass has filled the cache.
    if (!kinds_.found) FindKinds();
    // Uncouple before the jump, or the joint would still tie the trailer to a vehicle that is
    // suddenly elsewhere.
    if (VehicleManagerOld* m = kinds_.manager.get())
        if (GameObject* coupled = m->TheTrailer.get())
            if (Trailer* t = coupled->GetComponent<Trailer>()) t->DisengageTrailer();
    if (Trailer* self = kinds_.trailer.get()) self->DisengageTrailer();
    transform().SetPositionAndRotation(LastGoodPos, Quaternion::Euler(SafeRot));
    if (Rigidbody* body = kinds_.body.get()) {
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
        body->isKinematic = true;
        frozen_ = true;
    }
}

void SafePositions::Unfreeze(float y) {
    // Only the freeze of a put-back is undone: a countdown or a carrier may hold the body too.
    if (!frozen_ || y <= WaterLevel) return;
    if (Rigidbody* body = kinds_.body.get()) {
        // The put-back jump is no motion to carry on with.
        body->isKinematic = false;
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
    }
    frozen_ = false;
}

bool SafePositions::AllWheelsGrounded() const {
    // Without this test the loop would pass an object with no wheels as grounded.
    if (kinds_.wheels.empty()) return false;
    for (const Ref<WheelCollider>& w : kinds_.wheels)
        if (!w || !w->isGrounded()) return false;
    return true;
}

bool SafePositions::Driven() const {
    const VehicleManagerOld* m = kinds_.manager.get();
    return m && (m->TheP || m->AIDriver);
}

bool SafePositions::IsPlayerVehicle() const {
    const PlayerFace* player = kinds_.player.get();
    return player && player->TheVehicle.get() == &gameObject();
}

bool SafePositions::GrapplePulling() const {
    const GrapplingHookFace* hook = GrapplingHookFace::Find(gameObject().scene());
    return hook && hook->IsPulling(gameObject());
}

// The joint is looked up on each call, and counts only while it is enabled and has a body at its
// other end.
bool SafePositions::HeldByJoint() const {
    const CharacterJoint* joint = gameObject().GetComponent<CharacterJoint>();
    return joint && joint->enabled() && joint->connectedBody;
}

void SafePositions::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("BadZone")) BadZone = true;
}

void SafePositions::OnTriggerExit(Collider&) { BadZone = false; }

void SafePositions::DeclareFields(FieldRegistry& f) {
    f.Field("WaitTime", WaitTime);
    f.Field("timestamp", timestamp);
    f.Field("MinHeight", MinHeight);
    f.Field("WaterLevel", WaterLevel);
    f.Field("BadZone", BadZone);
}

}  // namespace isles
