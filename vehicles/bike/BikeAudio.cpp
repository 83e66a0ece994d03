/*
 * Blends two looping engine sounds by revs and adds one-shot start and gear sounds and a skid
 * sound. Start creates the high-rev and skid players beside the engine's own, and a routine starts
 * the loops a second later. Update then sets pitch and volume, switches the players on or off by
 * whether the vehicle has its TheP, and ends with the skid checks.
 */
#include "vehicles/bike/BikeAudio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/BikeController.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {

void BikeAudio::Start() {
    if (!linkToBike) linkToBike = gameObject().GetComponentInParent<BikeController>();
    if (!engineSource) engineSource = gameObject().GetComponent<AudioSource>();
    manager_ = gameObject().GetComponentInParent<VehicleManagerOld>();

    // The high-revs and skid players sound from where the engine does.
    auto placeLikeEngine = [this](AudioSource& s) {
        if (const AudioSource* e = engineSource.get()) {
            s.spatialBlend = e->spatialBlend;
            s.minDistance = e->minDistance;
            s.maxDistance = e->maxDistance;
        }
    };
    auto* high = gameObject().AddComponent<AudioSource>();
    placeLikeEngine(*high);
    high->playOnAwake = false;
    high->clip = highRPM;
    high->loop = true;
    high->pitch = 0;
    high->volume = 0;
    high->SetEnabled(false);
    highRPMAudio = high;
    auto* sk = gameObject().AddComponent<AudioSource>();
    placeLikeEngine(*sk);
    sk->playOnAwake = false;
    sk->clip = skid;
    sk->pitch = 1;
    sk->volume = 1;
    sk->SetEnabled(false);
    skidSound = sk;

    if (AudioSource* e = engineSource.get(); e && engineStartSound) e->PlayOneShot(engineStartSound);
    StartRoutine(playEngineWorkSound());
    // Taking the current gear here keeps the first Update from sounding a change for a bike that
    // already starts in another gear.
    if (linkToBike) lastGear = linkToBike->CurrentGear;
}

Routine BikeAudio::playEngineWorkSound() {
    // The wait gives the start sound a second before the idle loop begins; the players are fetched
    // after it, so the null tests reflect that moment.
    co_await WaitForSeconds{1};
    if (AudioSource* e = engineSource.get()) {
        e->clip = IdleRPM;
        e->loop = true;
        e->Play();
    }
    if (AudioSource* h = highRPMAudio.get()) h->Play();
}

void BikeAudio::StartEngine() {
    AudioSource* e = engineSource.get();
    if (!e) return;
    e->SetEnabled(true);
    e->Stop();
    // Update raises the pitch with the revs, so it goes back to 1 for the start sound.
    e->pitch = 1;
    if (engineStartSound) e->PlayOneShot(engineStartSound);
    StartRoutine(playEngineWorkSound());
}

void BikeAudio::Update() {
    const BikeController* bike = linkToBike.get();
    AudioSource* e = engineSource.get();
    AudioSource* h = highRPMAudio.get();
    if (!bike || !e || !h) return;
    // At 3000 of 6000 rpm r is 0.5: idle plays at pitch 1.5 and volume 0.5, high revs at pitch 0.5
    // and volume 0.5. At full revs the idle loop is silent.
    const float r = std::fabs(Mathf::SafeDivide(bike->EngineRPM, bike->MaxEngineRPM));
    e->pitch = r + 1;
    e->volume = 1 - r;
    h->pitch = r;
    h->volume = r;
    if (bike->IsRidersBike() && Input::GetKey(Key::R)) {
        e->Stop();
        e->pitch = 1;
        if (engineStartSound) e->PlayOneShot(engineStartSound);
        StartRoutine(playEngineWorkSound());
    }
    const bool seated = manager_ && manager_->TheP;
    e->SetEnabled(seated);
    h->SetEnabled(seated);
    if (AudioSource* s = skidSound.get()) s->SetEnabled(seated);
    if (bike->CurrentGear != lastGear) {
        if (gearingSound) e->PlayOneShot(gearingSound);
        lastGear = bike->CurrentGear;
    }
    Skids(*bike);
}

void BikeAudio::Skids(const BikeController& bike) {
    AudioSource* s = skidSound.get();
    const WheelCollider* rear = bike.coll_rearWheel.get();
    const WheelCollider* front = bike.coll_frontWheel.get();
    if (!s || !rear || !front) return;
    const float grip = rear->settings.sidewaysFriction.stiffness;
    // The flag makes Play run once at the start of a slide instead of restarting the sound on each
    // frame; grip back at 0.5 or a speed of 1 or less ends it.
    if (grip < 0.5f && !isSkidingRear && bike.bikeSpeed > 1) {
        s->Play();
        isSkidingRear = true;
    } else if ((grip >= 0.5f && isSkidingRear) || bike.bikeSpeed <= 1) {
        if (isSkidingRear) s->Stop();
        isSkidingRear = false;
    }
    const float brake = front->brakeTorque;
    if (brake >= bike.frontBrakePower && !isSkidingFront && bike.bikeSpeed > 1) {
        s->Play();
        isSkidingFront = true;
    } else if ((brake < bike.frontBrakePower && isSkidingFront) || bike.bikeSpeed <= 1) {
        if (isSkidingFront) s->Stop();
        isSkidingFront = false;
    }
}

}  // namespace isles
